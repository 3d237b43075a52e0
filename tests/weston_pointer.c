/* A pointer of the tests' own, loaded into Weston as a module
 * (weston --modules=/path/to/weston_pointer.so): it clicks where a test
 * asks, inside Weston, so that the click lands on the point asked for
 * whatever the load on the machine (a pointer driven from outside Weston
 * has to be chased until the window's events say it arrived). Its seat has
 * a keyboard too, as a desktop's has: the window that shows gets the
 * keyboard's focus, and a box's caret blinks, as it would for a user.
 *
 * The test talks to it through two FIFOs, $QUILORA_WESTON_POINTER.in and
 * $QUILORA_WESTON_POINTER.out, one line each way:
 *   click PID X Y   once a window of the client PID is on the screen (at
 *                   once, or after the frame that shows it), moves the
 *                   pointer onto the point X,Y of its surface (X below 0
 *                   counts from the right edge), presses and releases the
 *                   left button, and answers
 *                   "clicked PID X Y WIDTH HEIGHT", the point and the
 *                   surface's size, or "covered PID X Y" when another
 *                   surface lies over that point (no click then);
 *   window PID      answers "window PID shown" or "window PID none";
 *   shown PID       answers "shown PID" once a window of the client PID is
 *                   on the screen.
 * A later click or shown replaces one still waiting for its window.
 */
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <libweston/libweston.h>
#include <wayland-server.h>

/* Weston 10 exports the calls its input backends make, and declares them
 * in a header that it does not install: these are its declarations. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec,
		      const char *seat_name);
int weston_seat_init_pointer(struct weston_seat *seat);
int weston_seat_init_keyboard(struct weston_seat *seat,
			      struct xkb_keymap *keymap);
void weston_seat_release(struct weston_seat *seat);
void notify_motion_absolute(struct weston_seat *seat,
			    const struct timespec *time, double x, double y);
void notify_button(struct weston_seat *seat, const struct timespec *time,
		   int32_t button, enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat *seat);

int wet_module_init(struct weston_compositor *compositor, int *argc,
		    char *argv[]);

struct test_pointer {
	struct weston_compositor *compositor;
	struct weston_seat seat;
	int in, out;
	struct wl_event_source *source;
	struct wl_listener compositor_destroy;
	struct wl_listener output_created;
	char line[256];
	size_t length;
	/* A click (or, with only_shown, a question) waiting for its window. */
	bool waiting, only_shown;
	pid_t pid;
	int x, y;
};

struct output_watch {
	struct test_pointer *pointer;
	struct wl_listener frame;
	struct wl_listener destroy;
};

static void
answer(struct test_pointer *pointer, const char *text)
{
	size_t length = strlen(text);
	if (write(pointer->out, text, length) != (ssize_t)length)
		weston_log("weston_pointer: could not answer \"%s\"\n", text);
}

/* The top view of a window of the client PID on the screen: not a
 * subsurface, not its cursor. */
static struct weston_view *
window_of(struct test_pointer *pointer, pid_t pid)
{
	struct weston_layer *layer;
	struct weston_view *view;

	wl_list_for_each(layer, &pointer->compositor->layer_list, link) {
		if (layer->position >= WESTON_LAYER_POSITION_CURSOR)
			continue;
		wl_list_for_each(view, &layer->view_list.link, layer_link.link) {
			struct weston_surface *surface = view->surface;
			pid_t owner = 0;
			if (!surface->resource || view->geometry.parent ||
			    !weston_view_is_mapped(view) ||
			    surface->width <= 0 || surface->height <= 0)
				continue;
			wl_client_get_credentials(
				wl_resource_get_client(surface->resource),
				&owner, NULL, NULL);
			if (owner == pid)
				return view;
		}
	}
	return NULL;
}

static void
press(struct weston_seat *seat, enum wl_pointer_button_state state)
{
	struct timespec now;
	weston_compositor_get_time(&now);
	notify_button(seat, &now, BTN_LEFT, state);
	notify_pointer_frame(seat);
}

static void
move_to(struct weston_seat *seat, struct weston_view *view, int x, int y)
{
	struct timespec now;
	float global_x, global_y;
	weston_view_to_global_float(view, (float)x, (float)y, &global_x,
				    &global_y);
	weston_compositor_get_time(&now);
	notify_motion_absolute(seat, &now, global_x, global_y);
	notify_pointer_frame(seat);
}

/* Clicks once the window is there (or, asked only whether it shows, says
 * so); false while it is not yet. */
static bool
try_click(struct test_pointer *pointer)
{
	struct weston_view *view = window_of(pointer, pointer->pid);
	struct weston_pointer *device =
		weston_seat_get_pointer(&pointer->seat);
	char text[128];
	int x, y;

	if (!view)
		return false;
	pointer->waiting = false;
	if (pointer->only_shown) {
		snprintf(text, sizeof text, "shown %d\n", (int)pointer->pid);
		answer(pointer, text);
		return true;
	}
	x = pointer->x < 0 ? view->surface->width + pointer->x : pointer->x;
	y = pointer->y;
	/* A step onto the point, so that the client hears of a motion to it
	 * even when the pointer was left there by an earlier window. */
	move_to(&pointer->seat, view, x > 0 ? x - 1 : x + 1, y);
	move_to(&pointer->seat, view, x, y);
	if (device->focus != view) {
		snprintf(text, sizeof text, "covered %d %d %d\n",
			 (int)pointer->pid, x, y);
		answer(pointer, text);
		return true;
	}
	press(&pointer->seat, WL_POINTER_BUTTON_STATE_PRESSED);
	press(&pointer->seat, WL_POINTER_BUTTON_STATE_RELEASED);
	snprintf(text, sizeof text, "clicked %d %d %d %d %d\n",
		 (int)pointer->pid, x, y, view->surface->width,
		 view->surface->height);
	answer(pointer, text);
	return true;
}

static void
on_frame(struct wl_listener *listener, void *data)
{
	struct output_watch *watch = wl_container_of(listener, watch, frame);
	(void)data;
	if (watch->pointer->waiting)
		try_click(watch->pointer);
}

static void
on_output_destroy(struct wl_listener *listener, void *data)
{
	struct output_watch *watch = wl_container_of(listener, watch, destroy);
	(void)data;
	wl_list_remove(&watch->frame.link);
	wl_list_remove(&watch->destroy.link);
	free(watch);
}

static void
watch_output(struct test_pointer *pointer, struct weston_output *output)
{
	struct output_watch *watch = zalloc(sizeof *watch);
	if (!watch)
		return;
	watch->pointer = pointer;
	watch->frame.notify = on_frame;
	wl_signal_add(&output->frame_signal, &watch->frame);
	watch->destroy.notify = on_output_destroy;
	wl_signal_add(&output->destroy_signal, &watch->destroy);
}

static void
on_output_created(struct wl_listener *listener, void *data)
{
	struct test_pointer *pointer =
		wl_container_of(listener, pointer, output_created);
	watch_output(pointer, data);
}

static void
run_command(struct test_pointer *pointer, const char *line)
{
	int pid, x, y;
	char text[128];

	if (sscanf(line, "click %d %d %d", &pid, &x, &y) == 3) {
		pointer->pid = pid;
		pointer->x = x;
		pointer->y = y;
		pointer->waiting = true;
		pointer->only_shown = false;
		try_click(pointer);
	} else if (sscanf(line, "shown %d", &pid) == 1) {
		pointer->pid = pid;
		pointer->waiting = true;
		pointer->only_shown = true;
		try_click(pointer);
	} else if (sscanf(line, "window %d", &pid) == 1) {
		snprintf(text, sizeof text, "window %d %s\n", pid,
			 window_of(pointer, pid) ? "shown" : "none");
		answer(pointer, text);
	} else {
		weston_log("weston_pointer: unknown command \"%s\"\n", line);
		answer(pointer, "unknown\n");
	}
}

static int
on_readable(int fd, uint32_t mask, void *data)
{
	struct test_pointer *pointer = data;
	char buffer[256];
	ssize_t got;
	(void)mask;

	while ((got = read(fd, buffer, sizeof buffer)) > 0) {
		for (ssize_t i = 0; i < got; i++) {
			if (buffer[i] != '\n') {
				if (pointer->length + 1 < sizeof pointer->line)
					pointer->line[pointer->length++] =
						buffer[i];
				continue;
			}
			pointer->line[pointer->length] = '\0';
			pointer->length = 0;
			run_command(pointer, pointer->line);
		}
	}
	return 0;
}

static void
on_compositor_destroy(struct wl_listener *listener, void *data)
{
	struct test_pointer *pointer =
		wl_container_of(listener, pointer, compositor_destroy);
	(void)data;
	wl_event_source_remove(pointer->source);
	wl_list_remove(&pointer->output_created.link);
	wl_list_remove(&pointer->compositor_destroy.link);
	weston_seat_release(&pointer->seat);
	close(pointer->in);
	close(pointer->out);
	free(pointer);
}

/* A FIFO opened for reading and writing, so that opening it never waits
 * for the other end and it never reads as ended. */
static int
open_fifo(const char *prefix, const char *suffix)
{
	char path[4096];
	int fd;
	if (snprintf(path, sizeof path, "%s%s", prefix, suffix) >=
	    (int)sizeof path)
		return -1;
	fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		weston_log("weston_pointer: cannot open %s\n", path);
	return fd;
}

int
wet_module_init(struct weston_compositor *compositor, int *argc,
		char *argv[])
{
	const char *prefix = getenv("QUILORA_WESTON_POINTER");
	struct test_pointer *pointer;
	struct weston_output *output;
	(void)argc;
	(void)argv;

	if (!prefix) {
		weston_log("weston_pointer: QUILORA_WESTON_POINTER is not set\n");
		return -1;
	}
	pointer = zalloc(sizeof *pointer);
	if (!pointer)
		return -1;
	pointer->compositor = compositor;
	pointer->in = open_fifo(prefix, ".in");
	pointer->out = open_fifo(prefix, ".out");
	if (pointer->in < 0 || pointer->out < 0)
		goto failed;
	pointer->source = wl_event_loop_add_fd(
		wl_display_get_event_loop(compositor->wl_display), pointer->in,
		WL_EVENT_READABLE, on_readable, pointer);
	if (!pointer->source)
		goto failed;
	weston_seat_init(&pointer->seat, compositor, "test-pointer");
	if (weston_seat_init_pointer(&pointer->seat) < 0 ||
	    weston_seat_init_keyboard(&pointer->seat, NULL) < 0) {
		weston_seat_release(&pointer->seat);
		wl_event_source_remove(pointer->source);
		goto failed;
	}
	wl_list_for_each(output, &compositor->output_list, link)
		watch_output(pointer, output);
	pointer->output_created.notify = on_output_created;
	wl_signal_add(&compositor->output_created_signal,
		      &pointer->output_created);
	pointer->compositor_destroy.notify = on_compositor_destroy;
	wl_signal_add(&compositor->destroy_signal,
		      &pointer->compositor_destroy);
	weston_log("weston_pointer: ready on %s.in\n", prefix);
	return 0;

failed:
	if (pointer->in >= 0)
		close(pointer->in);
	if (pointer->out >= 0)
		close(pointer->out);
	free(pointer);
	return -1;
}
