// The file the build's precompiled header is made with (cmake/precompiled_headers.cmake).
int main() {
  return 0;
}
