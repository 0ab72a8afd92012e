// Times a program from outside, by the X server's events: from its start
// until a top-level window of a given size is mapped and first drawn into,
// and optionally from a click or a key press sent through XTEST until a
// window of a given title is mapped and first drawn into. Drawing is seen
// through the DAMAGE extension. Runs the program several times and prints
// the medians in milliseconds, one measure per line:
//
//   pw_x_event_timer --runs 9 --window 545x446 [--click X,Y | --alt-key o]
//                    [--then "Open File"] -- program arguments...
//
// The click's X,Y is relative to the first window. Meant for a display
// without a window manager (Xvfb), where windows are the root's children and
// the timer gives the keyboard to the first window itself.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Options
{
    int runs = 9;
    int width = 0;
    int height = 0;
    int clickX = -1;
    int clickY = -1;
    char altKey = 0;
    std::string then;
    std::vector<char *> program;
};

struct Measure
{
    double mapped = -1; // ms from the start (or the input) until mapped
    double drawn = -1;  // ... until first drawn into
};

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

class XSession
{
public:
    bool open()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        const xcb_query_extension_reply_t *test = xcb_get_extension_data(m_connection, &xcb_test_id);
        if (!damage || !damage->present || !test || !test->present)
            return false;
        m_damageEvent = damage->first_event;
        Reply<xcb_damage_query_version_reply_t> version(
            xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr),
            &std::free);
        if (!version)
            return false;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        return true;
    }
    ~XSession()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // Waits for a newly created top-level window that matches to be mapped,
    // then for the first drawing into it. Every new window is watched for
    // drawing from its creation, so that a drawing right after the mapping
    // cannot be missed. Times are taken from since.
    std::optional<xcb_window_t> awaitDrawn(Clock::time_point since, int width, int height, const std::string &title,
                                           Measure &measure, int timeoutMs = 10000)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::vector<std::pair<xcb_window_t, xcb_damage_damage_t>> watched;
        xcb_window_t window = XCB_NONE;
        std::optional<xcb_window_t> drawn;
        while (!drawn && Clock::now() < deadline) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(nextEvent(deadline), &std::free);
            if (!event)
                break;
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event.get());
                const xcb_damage_damage_t damage = xcb_generate_id(m_connection);
                xcb_damage_create(m_connection, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(m_connection);
                watched.emplace_back(created->window, damage);
            } else if (type == XCB_MAP_NOTIFY && window == XCB_NONE) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event.get());
                const bool isNew = std::any_of(watched.cbegin(), watched.cend(),
                                               [&](const auto &w) { return w.first == map->window; });
                if (isNew && matches(map->window, width, height, title)) {
                    measure.mapped = msSince(since);
                    window = map->window;
                }
            } else if (type == m_damageEvent + XCB_DAMAGE_NOTIFY && window != XCB_NONE) {
                const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event.get());
                if (notify->drawable == window) {
                    measure.drawn = msSince(since);
                    drawn = window;
                }
            }
        }
        for (const auto &w : watched)
            xcb_damage_destroy(m_connection, w.second);
        xcb_flush(m_connection);
        return drawn;
    }

    // Lets the program settle: handles what comes for a while.
    void drain(int ms)
    {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until) {
            std::free(nextEvent(until));
        }
    }

    // The pointer onto the window's point, and the keyboard to the window,
    // as a window manager gives it to a window just mapped.
    void pointTo(xcb_window_t window, int x, int y)
    {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        Reply<xcb_translate_coordinates_reply_t> at(
            xcb_translate_coordinates_reply(
                m_connection, xcb_translate_coordinates(m_connection, window, m_root, int16_t(x), int16_t(y)), nullptr),
            &std::free);
        if (!at)
            return;
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, at->dst_x, at->dst_y, 0);
        xcb_flush(m_connection);
    }

    void click()
    {
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }

    bool altKey(char letter)
    {
        const xcb_keycode_t alt = keycodeOf(0xffe9); // Alt_L
        const xcb_keycode_t key = keycodeOf(uint32_t(letter));
        if (!alt || !key)
            return false;
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, alt, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, alt, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_connection);
        return true;
    }

private:
    static double msSince(Clock::time_point since)
    {
        return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
    }

    xcb_generic_event_t *nextEvent(Clock::time_point deadline)
    {
        for (;;) {
            if (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
                return event;
            if (xcb_connection_has_error(m_connection))
                return nullptr;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return nullptr;
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&fd, 1, int(std::min<long long>(left, 1000)));
        }
    }

    bool matches(xcb_window_t window, int width, int height, const std::string &title)
    {
        if (width > 0) {
            Reply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr), &std::free);
            if (!geometry || geometry->width != width || geometry->height != height)
                return false;
        }
        if (!title.empty()) {
            Reply<xcb_get_property_reply_t> name(
                xcb_get_property_reply(
                    m_connection,
                    xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                    nullptr),
                &std::free);
            if (!name)
                return false;
            const std::string text(static_cast<const char *>(xcb_get_property_value(name.get())),
                                   std::size_t(xcb_get_property_value_length(name.get())));
            if (text != title)
                return false;
        }
        return true;
    }

    xcb_keycode_t keycodeOf(uint32_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        Reply<xcb_get_keyboard_mapping_reply_t> mapping(
            xcb_get_keyboard_mapping_reply(
                m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr),
            &std::free);
        if (!mapping)
            return 0;
        const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        const int perCode = mapping->keysyms_per_keycode;
        for (int code = 0; code < count; ++code) {
            for (int i = 0; i < perCode; ++i) {
                if (keysyms[code * perCode + i] == keysym)
                    return xcb_keycode_t(setup->min_keycode + code);
            }
        }
        return 0;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_damageEvent = 0;
};

std::optional<Options> parse(int argc, char *argv[])
{
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--") {
            ++i;
            break;
        }
        if (!hasValue)
            return std::nullopt;
        const char *value = argv[++i];
        if (word == "--runs")
            options.runs = std::atoi(value);
        else if (word == "--window" && std::sscanf(value, "%dx%d", &options.width, &options.height) == 2)
            continue;
        else if (word == "--click" && std::sscanf(value, "%d,%d", &options.clickX, &options.clickY) == 2)
            continue;
        else if (word == "--alt-key" && std::strlen(value) == 1)
            options.altKey = value[0];
        else if (word == "--then")
            options.then = value;
        else
            return std::nullopt;
    }
    for (; i < argc; ++i)
        options.program.push_back(argv[i]);
    options.program.push_back(nullptr);
    if (options.runs < 1 || options.width <= 0 || options.program.size() < 2)
        return std::nullopt;
    return options;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: %s --runs N --window WxH [--click X,Y | --alt-key K] [--then TITLE] -- program...\n",
                     argv[0]);
        return 2;
    }
    const bool input = !options->then.empty();
    std::vector<double> mapped, drawn, inputMapped, inputDrawn;
    // One connection for all runs: a server that resets when its last client
    // leaves would otherwise reset between runs.
    XSession x;
    if (!x.open()) {
        std::fprintf(stderr, "no X display with the DAMAGE and XTEST extensions\n");
        return 1;
    }
    for (int run = 0; run < options->runs; ++run) {
        pid_t child = 0;
        const Clock::time_point start = Clock::now();
        if (posix_spawn(&child, options->program[0], nullptr, nullptr, options->program.data(), environ) != 0) {
            std::perror("posix_spawn");
            return 1;
        }
        Measure shown;
        const std::optional<xcb_window_t> window = x.awaitDrawn(start, options->width, options->height, {}, shown);
        bool ok = window.has_value();
        Measure after;
        if (ok && input) {
            // The pointer goes to the window before the program settles, so
            // that its arrival is not part of the measure.
            x.pointTo(*window, std::max(options->clickX, 8), std::max(options->clickY, 8));
            x.drain(500);
            const Clock::time_point pressed = Clock::now();
            if (options->altKey)
                ok = x.altKey(options->altKey);
            else
                x.click();
            ok = ok && x.awaitDrawn(pressed, 0, 0, options->then, after).has_value();
        }
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        if (!ok) {
            std::fprintf(stderr, "run %d: the window was not shown and drawn\n", run + 1);
            return 1;
        }
        mapped.push_back(shown.mapped);
        drawn.push_back(shown.drawn);
        if (input) {
            inputMapped.push_back(after.mapped);
            inputDrawn.push_back(after.drawn);
        }
    }
    std::printf("window mapped %.2f ms\nwindow drawn %.2f ms\n", median(mapped), median(drawn));
    if (input)
        std::printf("then mapped %.2f ms\nthen drawn %.2f ms\n", median(inputMapped), median(inputDrawn));
    return 0;
}
