// Two layers that only the program's entry reaches: the page's builder and
// the Qt 6.4 Wayland workaround. Every other layer's check includes this.
#if __has_include("web/page_api.h")
#error "a layer reaches the page builder's header"
#endif
#if __has_include("qt64_wayland_workaround/title_bar.h")
#error "a layer reaches the Qt 6.4 Wayland workaround"
#endif
