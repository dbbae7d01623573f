/* Prints "blank" when the pointer's current image has no visible pixel, else "visible". */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) return 1;
    int eventBase, errorBase;
    if (!XFixesQueryExtension(display, &eventBase, &errorBase)) return 1;
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return 1;
    int visible = 0;
    for (int i = 0; i < image->width * image->height; ++i)
        if ((image->pixels[i] >> 24) & 0xff) visible = 1;
    printf("%s\n", visible ? "visible" : "blank");
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
