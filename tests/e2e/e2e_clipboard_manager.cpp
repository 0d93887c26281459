// A clipboard manager of the tests' own, as desktops run one (freedesktop's clipboard manager
// convention): it owns CLIPBOARD_MANAGER, and when a program that ends asks it to save the
// clipboard (a conversion to SAVE_TARGETS), it reads every target of the clipboard, takes the
// clipboard over and serves those targets itself from then on. It writes its ready file once it
// owns CLIPBOARD_MANAGER, and runs until it is ended.
//   vestora-e2e-clipboard-manager READY-FILE
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Saved {
  Atom type = None;
  int format = 8;
  std::vector<unsigned char> bytes;
  unsigned long items = 0;
};

Display* display = nullptr;
Window window = 0;

Atom A(const char* name) {
  return XInternAtom(display, name, False);
}

void Notify(const XSelectionRequestEvent& request, Atom property) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = property;
  reply.xselection.time = request.time;
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
}

// The whole property, as one piece; deleted after reading.
Saved ReadProperty(Atom property) {
  Saved saved;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1 << 24, True, AnyPropertyType, &saved.type,
                         &saved.format, &saved.items, &after, &data) != Success) {
    return {};
  }
  const std::size_t unit = saved.format == 32 ? sizeof(long) : saved.format / 8;
  if (data != nullptr) saved.bytes.assign(data, data + saved.items * unit);
  XFree(data);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s READY-FILE\n", argv[0]);
    return 2;
  }
  display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, window, PropertyChangeMask);
  const Atom manager = A("CLIPBOARD_MANAGER");
  const Atom clipboard = A("CLIPBOARD");
  const Atom saveTargets = A("SAVE_TARGETS");
  const Atom targets = A("TARGETS");
  const Atom incoming = A("VESTORA_E2E_SAVED");
  XSetSelectionOwner(display, manager, window, CurrentTime);
  if (XGetSelectionOwner(display, manager) != window) return 1;
  if (FILE* ready = std::fopen(argv[1], "w")) {
    std::fputs("ready\n", ready);
    std::fclose(ready);
  }

  std::map<Atom, Saved> saved;
  std::vector<Atom> toRead;  // the targets still to be read, last first
  XSelectionRequestEvent saving{};
  bool busy = false;

  const auto readNext = [&] {
    if (!toRead.empty()) {
      XConvertSelection(display, clipboard, toRead.back(), incoming, window, CurrentTime);
      return;
    }
    // Everything read: the clipboard is ours, and the program is told it was saved.
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    Notify(saving, saving.property);
    busy = false;
  };

  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      if (request.selection == manager && request.target == saveTargets && !busy) {
        busy = true;
        saving = request;
        saved.clear();
        toRead.clear();
        XConvertSelection(display, clipboard, targets, incoming, window, CurrentTime);
      } else if (request.selection == clipboard && request.target == targets) {
        std::vector<Atom> offered{targets};
        for (const auto& [target, _] : saved) offered.push_back(target);
        XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered.data()),
                        static_cast<int>(offered.size()));
        Notify(request, request.property);
      } else if (request.selection == clipboard && saved.contains(request.target)) {
        const Saved& data = saved.at(request.target);
        const std::size_t unit = data.format == 32 ? sizeof(long) : data.format / 8;
        XChangeProperty(display, request.requestor, request.property, data.type, data.format,
                        PropModeReplace, data.bytes.data(),
                        static_cast<int>(data.bytes.size() / unit));
        Notify(request, request.property);
      } else {
        Notify(request, None);
      }
    } else if (event.type == SelectionNotify && busy) {
      const XSelectionEvent& answer = event.xselection;
      if (answer.target == targets) {
        if (answer.property != None) {
          const Saved list = ReadProperty(incoming);
          const auto* atoms = reinterpret_cast<const long*>(list.bytes.data());
          for (unsigned long i = 0; i < list.items; ++i) {
            const Atom target = static_cast<Atom>(atoms[i]);
            const char* skipped[] = {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS", "DELETE"};
            bool skip = false;
            for (const char* name : skipped) skip = skip || target == A(name);
            if (!skip) toRead.push_back(target);
          }
        }
      } else {
        if (answer.property != None) saved[answer.target] = ReadProperty(incoming);
        if (!toRead.empty()) toRead.pop_back();
      }
      readNext();
    }
  }
}
