#!/usr/bin/env bash
# The real program in its window on a virtual X display: the window opens and
# shows the main menu in the right colours, "q" quits and writes the rules
# file, and closing the window or SIGTERM end it without writing the file.
# On the graphics table the window must show, pixel for pixel, what a
# headless run with the same seed and keys holds in its framebuffer.
# $1: the gemdraw binary; $2: gemdraw_frameshot (default: beside $1).
set -u
bin=$(realpath "$1")
frameshot=$(realpath -m "${2:-$(dirname "$bin")/gemdraw_frameshot}")
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIP: $*"; exit 0; }
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
for tool in xdotool xwininfo convert import compare; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (tools/deps.sh installs it)"
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
games=()
cleanup() {
    # Every game this script started, by its own id; none is left behind.
    for pid in "${games[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    for pid in "${games[@]}" $xvfb_pid; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# --- a display of our own ---------------------------------------------------
# -noreset: by default the server starts afresh whenever its last client
# leaves, and a game connecting in that moment finds no display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then echo "FAIL: Xvfb did not start: $(tail -3 "$work/xvfb.log")"; exit 1; fi
export DISPLAY=":$(head -1 "$work/display")"
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
if ! xwininfo -root >/dev/null 2>&1; then echo "FAIL: the virtual display $DISPLAY does not answer"; exit 1; fi
export SDL_AUDIODRIVER=dummy
# The X and GL libraries keep a few allocations to the end, which a sanitizer
# build would count as the game's own leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A build without SDL2 has no window to test.
if ! out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --window 2>&1 </dev/null); then
    case "$out" in *"no window back end"*) skip "this build has no window back end" ;; esac
fi

closer=""
if command -v cc >/dev/null && cc -o "$work/wm_close" "$here/wm_close.c" -lX11 2>/dev/null; then
    closer="$work/wm_close"
fi

# Starts the game in a fresh directory, with the environment changes in
# game_env (env's arguments) when there are any; sets game_pid and wid.
game_env=()
start_game() {
    local dir=$1
    shift
    mkdir -p "$dir"
    (cd "$dir" && exec env "${game_env[@]}" "$bin" "$@" >"$dir/out.log" 2>&1 </dev/null) &
    game_pid=$!
    games+=("$game_pid")
    wid=""
    for _ in $(seq 200); do
        # This game's own mapped window: on a busy machine the server may not
        # yet have taken down the window of the game before.
        wid=$(xdotool search --onlyvisible --pid "$game_pid" --name "Marsh Gem" 2>/dev/null | head -1)
        [ -n "$wid" ] && break
        sleep 0.1
    done
}

# Types a key into the game's window. Both halves go through XTEST to the
# focused window: "xdotool key --window" sends the release to the window
# itself, and when a key ends the game that release fails and leaves the key
# held down on the display, so the next game would see it pressed.
press() {
    timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
    xdotool key "$1"
}

# What the game said and what state it is in, for a failure message.
game_state() {
    local state
    if kill -0 "$game_pid" 2>/dev/null; then
        state=$(ps -o pid,stat,wchan:20,etime,args -p "$game_pid" | tail -1)
    else
        wait "$game_pid"
        state="ended with $?"
    fi
    echo "$(cat "$1/out.log" 2>/dev/null); $state"
}

# Waits for the game to end; sets rc to its exit code.
end_code() {
    rc=""
    for _ in $(seq 100); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            wait "$game_pid"
            rc=$?
            break
        fi
        sleep 0.1
    done
    if [ -z "$rc" ]; then
        kill -KILL "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        rc=timeout
    fi
    game_pid=""
}

# The window's client area on the screen: sets x, y, w and h.
window_geometry() {
    local geo
    geo=$(xwininfo -id "$wid")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geo")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geo")
    w=$(sed -n 's/.*Width: *//p' <<<"$geo")
    h=$(sed -n 's/.*Height: *//p' <<<"$geo")
}

# The part of the window the 4:3 picture fills, centred between black bars:
# sets x and y to its top-left corner and vw and vh to its size.
picture_area() {
    window_geometry
    if [ $((w * 3)) -le $((h * 4)) ]; then vw=$w vh=$((w * 3 / 4)); else vh=$h vw=$((h * 4 / 3)); fi
    x=$((x + (w - vw) / 2))
    y=$((y + (h - vh) / 2))
}

# The colours in the last screenshot inside the text cells of columns c1..c2
# on row r. The window shows the 720x400 text screen at 4:3, as large as
# fits, centred between black bars.
cell_colours() {
    local c1=$1 c2=$2 r=$3
    local x y w h vw vh
    picture_area
    # Inner pixels only, so scaling at the cell borders cannot mix in a neighbour.
    local left=$((x + ((c1 - 1) * 9 + 1) * vw / 720)) right=$((x + (c2 * 9 - 1) * vw / 720))
    local top=$((y + ((r - 1) * 16 + 2) * vh / 400)) bottom=$((y + (r * 16 - 2) * vh / 400))
    convert "$work/shot.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
        -unique-colors -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u | tr '\n' ' '
}

# Takes screenshots until the main menu's bar is there (the opening show comes first).
wait_for_menu() {
    for _ in $(seq 60); do
        import -window root "$work/shot.png" 2>/dev/null
        [ "$(cell_colours 22 22 14)" = "#AAAAAA " ] && return 0
        sleep 0.25
    done
    return 1
}

# --- the menu, then "q" -------------------------------------------------------
start_game "$work/quit" --window --seed=7
if [ -z "$wid" ]; then
    fail "no window opened: $(game_state "$work/quit")"
else
    pass "a window opened"
    if wait_for_menu; then
        pass "the main menu shows"
        colours=$(cell_colours 23 48 14)
        if [ "$colours" = "#000000 #AAAAAA " ]; then pass "the menu bar is black on light grey"
        else fail "the menu bar shows colours $colours"; fi
        colours=$(cell_colours 23 48 10)
        if [ "$colours" = "#000000 #00AA00 " ]; then pass "a menu entry is black on green"
        else fail "a menu entry shows colours $colours"; fi
        colours=$(cell_colours 21 21 14)
        if [ "$colours" = "#00AA00 " ]; then pass "the bar starts at column 22"
        else fail "the cell before the bar shows colours $colours"; fi
        # A wide window: the picture keeps its shape between black bars.
        xdotool windowsize "$wid" 900 500
        # Half a second for the new size to be drawn, more on a busy machine.
        sleep 0.5
        for _ in $(seq 20); do
            import -window root "$work/shot.png" 2>/dev/null
            colours="$(cell_colours 23 48 14)/$(cell_colours 21 21 14)"
            [ "$colours" = "#000000 #AAAAAA /#00AA00 " ] && break
            sleep 0.25
        done
        if [ "$colours" = "#000000 #AAAAAA /#00AA00 " ]; then pass "a resized window keeps the picture's shape"
        else fail "after resizing the menu bar and the cell before it show colours $colours"; fi
        # Alt+Enter with no window manager to act on it: the window itself
        # takes the whole display and the picture fills it; a second Alt+Enter
        # puts the window back as it was.
        for want in 1024x768 900x500; do
            press alt+Return
            for _ in $(seq 20); do
                window_geometry
                import -window root "$work/shot.png" 2>/dev/null
                colours="$(cell_colours 23 48 14)/$(cell_colours 21 21 14)"
                [ "${w}x$h" = "$want" ] && [ "$colours" = "#000000 #AAAAAA /#00AA00 " ] && break
                sleep 0.25
            done
            if [ "${w}x$h" = "$want" ] && [ "$colours" = "#000000 #AAAAAA /#00AA00 " ]; then
                pass "Alt+Enter without a window manager: a ${want} window with the picture fitted to it"
            else fail "after Alt+Enter the window is ${w}x$h (wanted $want) and the menu bar shows $colours"; fi
        done
    else
        fail "the main menu did not show (bar colours: $(cell_colours 22 22 14)): $(game_state "$work/quit")"
    fi
    press q
    end_code
    if [ "$rc" = 0 ]; then pass "q ends with exit code 0"; else fail "q ended with $rc: $(cat "$work/quit/out.log")"; fi
    if [ -f "$work/quit/GEMDRAW.PKR" ]; then pass "q writes GEMDRAW.PKR"; else fail "q did not write GEMDRAW.PKR"; fi
fi

# --- closing the window --------------------------------------------------------
if [ -n "$closer" ]; then
    start_game "$work/close" --window --seed=7
    if [ -n "$wid" ] && wait_for_menu; then
        # At the table, holding a hand of one coin: closing gives the hand up
        # as Esc does, then quits as "Q" does, saving a stake of 499.
        press g
        sleep 0.5
        press Return
        sleep 1
        "$closer" "$wid"
        end_code
        if [ "$rc" = 0 ]; then pass "closing the window quits with 0"; else fail "closing the window ended with $rc"; fi
        stake=$(od -A n -t x1 -j 55 -N 6 "$work/close/GEMDRAW.PKR" 2>/dev/null | tr -d ' \n')
        if [ "$stake" = 890000008079 ]; then pass "closing the window saves the stake less the hand's bet"
        else fail "closing the window saved stake bytes '$stake'"; fi
    else
        fail "no window opened for the close test: $(game_state "$work/close")"
    fi
else
    echo "note: no C compiler with Xlib here; the close-button check is left out"
fi

# --- SIGTERM from outside --------------------------------------------------------
start_game "$work/term" --window --seed=7
if [ -n "$wid" ]; then
    sleep 0.5
    kill -TERM "$game_pid"
    end_code
    if [ "$rc" = 143 ]; then pass "SIGTERM ends the game with 143"; else fail "SIGTERM ended with $rc"; fi
    if [ ! -f "$work/term/GEMDRAW.PKR" ]; then pass "SIGTERM does not save"; else fail "SIGTERM wrote GEMDRAW.PKR"; fi
else
    fail "no window opened for the SIGTERM test: $(game_state "$work/term")"
fi

# --- no display: --window says why and fails ----------------------------------
if out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --window 2>&1 </dev/null); then
    fail "--window without a display succeeded"
else
    case "$out" in
        *"cannot open a window"*) pass "--window without a display fails with a message" ;;
        *) fail "--window without a display said: $out" ;;
    esac
fi

# --- the graphics table -------------------------------------------------------
# The colours in the last screenshot inside a rectangle of the 640x480 VGA
# graphics screen, which the window stretches over its size.
pixel_colours() {
    local x1=$1 y1=$2 x2=$3 y2=$4
    local x y w h
    window_geometry
    local left=$((x + x1 * w / 640)) right=$((x + (x2 + 1) * w / 640))
    local top=$((y + y1 * h / 480)) bottom=$((y + (y2 + 1) * h / 480))
    convert "$work/shot.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
        -unique-colors -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u | tr '\n' ' '
}

# Takes screenshots until the colours of a rectangle contain every colour named.
wait_for_pixels() {
    local x1=$1 y1=$2 x2=$3 y2=$4
    shift 4
    for _ in $(seq 60); do
        import -window root "$work/shot.png" 2>/dev/null
        local seen ok=1
        seen=$(pixel_colours "$x1" "$y1" "$x2" "$y2")
        for c in "$@"; do [[ "$seen" == *"$c"* ]] || ok=0; done
        [ "$ok" = 1 ] && return 0
        sleep 0.25
    done
    return 1
}

# The window's picture in the last screenshot, as a 640x480 image in FILE.
# The window shows the framebuffer at 4:3, as large as fits, centred between
# black bars; the picture is cut out and, if the window is not exactly
# 640x480, scaled back nearest-neighbour. Sets scaled to 1 when it had to be.
window_picture() {
    local file=$1
    local x y w h vw vh
    picture_area
    scaled=0
    local resize=()
    if [ "$vw" != 640 ] || [ "$vh" != 480 ]; then scaled=1 resize=(-filter point -resize '640x480!'); fi
    convert "$work/shot.png" -crop "${vw}x${vh}+$x+$y" +repage "${resize[@]}" -depth 8 "PNG24:$file"
}

# The number of pixels in which two images differ ("compare" prints it on
# stderr); a diff image goes to $3. Empty when they cannot be compared.
differing_pixels() {
    local n
    n=$(compare -metric AE "$1" "$2" "$3" 2>&1 >/dev/null)
    [[ "$n" =~ ^[0-9]+$ ]] && echo "$n"
}

# Takes screenshots until two of them a little apart show the same picture;
# leaves it in FILE.
wait_for_still_picture() {
    local file=$1 previous=$work/still-previous.png
    rm -f "$previous"
    for _ in $(seq 40); do
        import -window root "$work/shot.png" 2>/dev/null
        window_picture "$file"
        if [ -f "$previous" ] && [ "$(differing_pixels "$previous" "$file" "$work/still-diff.png")" = 0 ]; then
            return 0
        fi
        cp "$file" "$previous"
        sleep 0.2
    done
    return 1
}

# Compares the window's still picture with the framebuffer of a headless run
# of the same program, the same arguments and the same keys, just before the
# key after the draw. On a mismatch both pictures and their diff stay in the
# build directory.
compare_with_framebuffer() {
    local keys=$1 before=$2
    shift 2
    local kept
    kept="$(dirname "$bin")/xvfb_window-mismatch"
    rm -rf "$kept"
    if [ ! -x "$frameshot" ]; then
        fail "no $frameshot to take the framebuffer's picture with (build the gemdraw_frameshot target)"
        return
    fi
    if ! wait_for_still_picture "$work/window.png"; then
        fail "the window's picture did not come to rest"
        return
    fi
    mkdir -p "$work/frameshot"
    local out
    if ! out=$(cd "$work/frameshot" && "$frameshot" --keys="$keys" --shot-before="$before" \
                   --out="$work/framebuffer.png" -- "$@" 2>&1); then
        fail "the headless run gave no picture: $out"
        return
    fi
    local n allowed=0
    # Unscaled, every pixel must agree. A window that cannot be 640x480 is
    # scaled back, and nearest-neighbour sampling at a non-integer factor
    # picks the neighbour of a few edge pixels: allow one pixel in a hundred.
    [ "$scaled" = 1 ] && allowed=$((640 * 480 / 100))
    n=$(differing_pixels "$work/window.png" "$work/framebuffer.png" "$work/diff.png")
    if [ -n "$n" ] && [ "$n" -le "$allowed" ]; then
        pass "the window shows what the framebuffer held ($n of 307200 pixels differ, scaled: $scaled)"
    else
        mkdir -p "$kept"
        cp "$work/window.png" "$work/framebuffer.png" "$kept/"
        [ -f "$work/diff.png" ] && cp "$work/diff.png" "$kept/"
        fail "the window and the framebuffer differ in ${n:-?} pixels (allowed $allowed, scaled: $scaled):" \
             "$kept/window.png $kept/framebuffer.png $kept/diff.png"
    fi
}

# "G" opens the table, a hand of one coin is dealt and drawn, Esc goes back to
# the menu in text mode and "q" quits.
graphics_table_checks() {
    start_game "$work/table" --window --seed=7 --adapter=vga
    if [ -z "$wid" ]; then
        fail "no window opened for the graphics table: $(game_state "$work/table")"
        return
    fi
    if ! wait_for_menu; then
        fail "no main menu before the graphics table: $(game_state "$work/table")"
        return
    fi
    press g
    # The felt between the payoff panel and the cards, and the white bet prompt.
    if wait_for_pixels 100 140 540 180 "#00AA00" && wait_for_pixels 100 260 500 285 "#FFFFFF" "#000000"; then
        pass "G opens the graphics table with its bet prompt"
    else
        fail "the graphics table did not show (felt: $(pixel_colours 100 140 540 180))"
    fi
    press Return
    # A white card face at place 1 and the yellow buck under it.
    if wait_for_pixels 45 200 115 300 "#FFFFFF" && wait_for_pixels 60 350 100 390 "#FFFF55"; then
        pass "Enter deals five cards and puts the buck under the first"
    else
        fail "no dealt cards (card 1: $(pixel_colours 45 200 115 300))"
    fi
    press Return
    # The result panel under card 3, white, with the buck gone.
    if wait_for_pixels 285 356 355 380 "#FFFFFF"; then
        pass "Enter draws and shows the result"
    else
        fail "no result panel (under card 3: $(pixel_colours 285 356 355 380))"
    fi
    # The same keys headless: G, Enter, Enter, then Esc and q; the picture
    # before the Esc.
    compare_with_framebuffer 'g\r\r\eq' 3 --seed=7 --adapter=vga
    press Escape
    if wait_for_menu; then pass "Esc leaves the table for the menu in text mode"
    else fail "Esc did not bring the menu back"; fi
    press q
    end_code
    if [ "$rc" = 0 ]; then pass "q after the graphics table ends with exit code 0"
    else fail "q after the graphics table ended with $rc: $(cat "$work/table/out.log")"; fi
}
graphics_table_checks

# --- text in a window narrower than 720 pixels ---------------------------------
# The window shows every dot of the letters and leaves out each cell's ninth
# column: pixel for pixel the headless frame with those columns taken away,
# stretched to 480 lines.
start_game "$work/narrow" --window --seed=7
if [ -z "$wid" ] || ! wait_for_menu; then
    fail "no main menu for the narrow text check: $(game_state "$work/narrow")"
else
    window_geometry
    if [ "${w}x$h" != 640x480 ]; then
        echo "note: the window is ${w}x$h, not 640x480: the narrow text check is left out"
    elif ! wait_for_still_picture "$work/narrow.png"; then
        fail "the menu's picture did not come to rest"
    else
        mkdir -p "$work/narrow-frame"
        if ! out=$(cd "$work/narrow-frame" && "$frameshot" --keys=q --shot-before=0 --out="$work/menu-frame.png" -- --seed=7 2>&1); then
            fail "the headless run gave no menu picture: $out"
        else
            convert "$work/menu-frame.png" -crop 9x400 +repage -gravity west -crop 8x400+0+0 +repage +append \
                -filter point -resize '640x480!' -depth 8 "PNG24:$work/menu-8dot.png"
            n=$(differing_pixels "$work/narrow.png" "$work/menu-8dot.png" "$work/narrow-diff.png")
            if [ "$n" = 0 ]; then pass "at 640 pixels across the text keeps every dot of its letters"
            else fail "at 640 pixels across the window and the 8-dot frame differ in ${n:-?} pixels"; fi
        fi
    fi
fi
press q
end_code

# --- a window at a fractional scale, and one made too small -------------------
# The number of pixel columns of the picture, inside the text cells of
# columns c1..c2 and rows r1..r2 in the last screenshot, that hold no pixel
# of COLOUR.
columns_without() {
    local colour=$1 c1=$2 c2=$3 r1=$4 r2=$5
    local x y w h vw vh
    picture_area
    local left=$((x + (c1 - 1) * 9 * vw / 720)) right=$((x + c2 * 9 * vw / 720))
    local top=$((y + (r1 - 1) * 16 * vh / 400)) bottom=$((y + r2 * 16 * vh / 400))
    convert "$work/shot.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
        -fill black +opaque "$colour" -fill white -opaque "$colour" -scale "$((right - left))x1!" \
        -depth 8 txt:- | grep -c '#000000'
}

# The software renderer at sizes that are no whole multiple of the picture:
# inside the menu's green box every column of pixels still shows the green
# (the text screen scaled cell by cell used to leave black stripes between
# the cells). Made smaller than 640x480, the window comes back to that size.
start_game "$work/fraction" --window --renderer=software --seed=7
if [ -z "$wid" ] || ! wait_for_menu; then
    fail "no main menu for the fractional scale check: $(game_state "$work/fraction")"
else
    for size in 680x510 700x525 600x450; do
        xdotool windowsize "$wid" "${size%x*}" "${size#*x}"
        sleep 0.5
        for _ in $(seq 20); do
            window_geometry
            import -window root "$work/shot.png" 2>/dev/null
            n=$(columns_without "#00AA00" 21 59 9 19)
            [ "$w" -ge 640 ] && [ "$h" -ge 480 ] && [ "$n" = 0 ] && [ "$(cell_colours 23 48 14)" = "#000000 #AAAAAA " ] && break
            sleep 0.25
        done
        if [ "$n" = 0 ]; then pass "asked for $size (${w}x$h): no stripes in the menu's box"
        else fail "asked for $size (${w}x$h): $n columns of the menu's box show no green"; fi
        if [ "$w" -ge 640 ] && [ "$h" -ge 480 ]; then pass "asked for $size, the window is ${w}x$h, the picture whole"
        else fail "asked for $size, the window stayed ${w}x$h, smaller than 640x480"; fi
    done
fi
press q
end_code

# --- the desktop entry under a clean HOME ------------------------------------
# Started as the desktop entry says, from a folder of the launcher's choosing,
# the game keeps the player's files in the per-user data folder, made for the
# player alone; started again from elsewhere it finds them there.
entry="$here/../../data/gemdraw.desktop"
read -ra exec_words <<<"$(sed -n 's/^Exec=//p' "$entry")"
if [ "${exec_words[0]:-}" != gemdraw ]; then
    fail "the desktop entry does not start gemdraw: ${exec_words[*]:-nothing}"
else
    home="$work/home"
    mkdir -p "$home"
    game_env=(-u XDG_DATA_HOME -u GEMDRAW_PLAYER_DIR HOME="$home")
    start_game "$work/desktop" "${exec_words[@]:1}" --seed=7
    game_env=()
    if [ -z "$wid" ] || ! wait_for_menu; then
        fail "the desktop entry's game showed no menu: $(game_state "$work/desktop")"
    else
        # A hand on the graphics table, then back to the menu and "q".
        press g
        wait_for_pixels 100 260 500 285 "#FFFFFF" "#000000" || fail "no bet prompt from the desktop entry's game"
        press Return
        wait_for_pixels 60 350 100 390 "#FFFF55" || fail "no buck from the desktop entry's game"
        press Return
        wait_for_pixels 285 356 355 380 "#FFFFFF" || fail "no result from the desktop entry's game"
        press Escape
        wait_for_menu || fail "no menu after the desktop entry's hand"
        press q
    fi
    end_code
    data="$home/.local/share/gemdraw"
    [ "$rc" = 0 ] && pass "the desktop entry's game quits with 0" || fail "the desktop entry's game ended with $rc"
    if [ -f "$data/GEMDRAW.PKR" ] && [ -f "$data/GEMDRAW.STA" ]; then pass "its files are in $data"
    else fail "no GEMDRAW.PKR and GEMDRAW.STA in $data: $(ls -la "$data" 2>&1)"; fi
    [ "$(stat -c %a "$data" 2>/dev/null)" = 700 ] && pass "the data folder is the player's alone (0700)" \
        || fail "the data folder's mode is $(stat -c %a "$data" 2>&1)"
    leftover=$(ls "$work/desktop" | grep -v '^out.log$')
    [ -z "$leftover" ] && pass "nothing in the folder it was started from" || fail "left in the start folder: $leftover"
    mkdir -p "$work/elsewhere"
    stats=$(cd "$work/elsewhere" && env -u XDG_DATA_HOME -u GEMDRAW_PLAYER_DIR HOME="$home" "$bin" --user-data --stats --tsv 2>&1)
    grep -qx "hands	1" <<<"$stats" && pass "from elsewhere, --user-data finds the hand it played" \
        || fail "from elsewhere --user-data --stats says: $stats"
fi

# --- what the games said on stderr ---------------------------------------------
# A checking build (sanitizers) reports there; any report is a failure.
for log in "$work"/*/out.log; do
    [ -f "$log" ] || continue
    if grep -qE 'Sanitizer|runtime error:' "$log"; then fail "a report in $log:"; head -40 "$log"
    else pass "nothing reported in $(basename "$(dirname "$log")")"; fi
done

echo "$failures failed"
[ "$failures" -eq 0 ]
