#include "forms/qt/accessibility_bus.h"

#include <dbus/dbus.h>

#include <cstdlib>

#include "forms/qt/toolkit_environment.h"

namespace vestora::qt {

void AvoidSilentAccessibilityBus(std::chrono::milliseconds bound) {
  if (const char* on = std::getenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
      on != nullptr && *on != '\0') {
    return;
  }
  // Through the D-Bus library itself, on a connection of its own ended here: it starts no thread,
  // so the environment may still change after it. The toolkit's connections are not yet made.
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  if (bus == nullptr) {
    dbus_error_free(&error);
    return;
  }
  dbus_connection_set_exit_on_disconnect(bus, false);
  // What the toolkit asks first. No one owning the name is an error at once.
  DBusMessage* get = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                  "org.freedesktop.DBus.Properties", "Get");
  bool silent = false;
  if (get != nullptr) {
    const char* interface = "org.a11y.Status";
    const char* property = "IsEnabled";
    dbus_message_append_args(get, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                             DBUS_TYPE_INVALID);
    // A bus that nobody runs yet is not started for the question: the toolkit does not start
    // it either, it only asks one that runs.
    dbus_message_set_auto_start(get, false);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(
        bus, get, static_cast<int>(bound.count()), &error);
    silent = reply == nullptr && dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY);
    if (reply != nullptr) dbus_message_unref(reply);
    dbus_message_unref(get);
  }
  dbus_error_free(&error);
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  if (silent) SetForToolkit("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

}  // namespace vestora::qt
