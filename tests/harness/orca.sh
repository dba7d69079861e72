# SPDX-FileCopyrightText: 2026 Quorvin
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The real screen reader: Orca, speaking French through a speech-dispatcher
# and espeak-ng of the test's own, with what it says in its debug file.
# Source after xserver.sh and atspi.sh:
#
#   xserver_start && atspi_start
#   orca_start "$folder"             # Orca's log is "$folder/orca-debug.log"
#   HARNESS_ACCESSIBLE=1 harness_spawn "$data" "$build_dir/lucimal"
#   mark=$(orca_mark); x_key space
#   orca_wait_said "$mark" 'Valeur obtenue : 1' 5 || harness_fail ...
#
# Orca, speech-dispatcher and its espeak-ng module get their own home,
# configuration and log folders under the given folder, and a runtime folder
# among the harness's (a socket's path must stay short); sound goes to
# libao's null driver, so nothing is played and no sound server is needed.
# Both go with the harness's cleanup. Needs orca, speech-dispatcher,
# speech-dispatcher-espeak-ng and espeak-ng (packaging/test-deps.txt).

ORCA_DIR=""
ORCA_LOG=""
ORCA_PID=""

# orca_start FOLDER: starts speech-dispatcher, then Orca, and waits until Orca
# listens to the accessibility bus and has said it is on.
orca_start() {
    local cmd
    for cmd in orca speech-dispatcher espeak-ng; do
        command -v "$cmd" >/dev/null || {
            _x_log "$cmd is missing (install the packages of packaging/test-deps.txt)"
            return 1
        }
    done
    [[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ]] || {
        _x_log "speech-dispatcher-espeak-ng is missing"
        return 1
    }
    ORCA_DIR=$1
    rm -rf "$ORCA_DIR"
    mkdir -p "$ORCA_DIR"/{home,config,cache,data,prefs,speechd/modules,speechd-log} || return 1
    _harness_ensure_tmp || return 1
    local runtime="$_HARNESS_TMP/orca-runtime"
    mkdir -m 0700 "$runtime" || return 1
    ORCA_LOG="$ORCA_DIR/orca-debug.log"
    : >"$ORCA_LOG"

    _orca_write_speechd_config
    _orca_write_settings

    # Everything Orca and the speech server read or write stays in the folder.
    local env=(
        HOME="$ORCA_DIR/home"
        XDG_CONFIG_HOME="$ORCA_DIR/config" XDG_CACHE_HOME="$ORCA_DIR/cache"
        XDG_DATA_HOME="$ORCA_DIR/data" XDG_RUNTIME_DIR="$runtime"
        SPEECHD_ADDRESS="unix_socket:$runtime/speechd.sock"
        # Never a speech server of the user's, nor one started behind the test's back.
        SPEECHD_CMD=/bin/false
        LANGUAGE=fr LANG=C.UTF-8 LC_ALL=C.UTF-8
        GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
    )
    setsid -w env "${env[@]}" speech-dispatcher --run-single --timeout 0 \
        --communication-method unix_socket --socket-path "$runtime/speechd.sock" \
        --config-dir "$ORCA_DIR/speechd" --log-dir "$ORCA_DIR/speechd-log" \
        --pid-file "$runtime/speechd.pid" \
        >"$ORCA_DIR/speechd.out" 2>&1 </dev/null &
    HARNESS_PIDS+=("$!")
    local i
    for ((i = 0; i < 100; i++)); do
        [[ -S $runtime/speechd.sock ]] && break
        sleep 0.1
    done
    [[ -S $runtime/speechd.sock ]] || {
        _x_log "speech-dispatcher did not start within 10 s:"
        cat "$ORCA_DIR/speechd.out" >&2
        return 1
    }

    # Orca refuses to start beside any other Orca of the same user, whatever its session
    # (pgrep -x orca): a test's own Orca, on the test's private buses, stands beside the
    # user's, or another test's, as a program of its own would.
    setsid -w env "${env[@]}" /usr/bin/python3 -c '
import runpy, sys
sys.argv = ["orca"] + sys.argv[1:]
main = runpy.run_path("/usr/bin/orca", run_name="orca_of_the_test")["main"]
main.__globals__["otherOrcas"] = lambda: []
sys.exit(main())' --user-prefs "$ORCA_DIR/prefs" \
        >"$ORCA_DIR/orca.out" 2>&1 </dev/null &
    ORCA_PID=$!
    HARNESS_PIDS+=("$ORCA_PID")
    # Orca's first words, once it listens.
    for ((i = 0; i < 300; i++)); do
        grep -q "^.* - SPEECH OUTPUT: '" "$ORCA_LOG" 2>/dev/null && return 0
        kill -0 "$ORCA_PID" 2>/dev/null || break
        sleep 0.1
    done
    _x_log "Orca did not speak within 30 s:"
    tail -n 20 "$ORCA_DIR/orca.out" >&2
    return 1
}

_orca_write_speechd_config() {
    cat >"$ORCA_DIR/speechd/speechd.conf" <<'EOF'
# Written by tests/harness/orca.sh: espeak-ng alone, in French, into libao's null driver.
LogLevel 3
DefaultModule espeak-ng
DefaultLanguage "fr"
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
EOF
    : >"$ORCA_DIR/speechd/modules/espeak-ng.conf"
    printf 'default_driver=null\n' >"$ORCA_DIR/home/.libao"
}

# Orca's own settings file (its preferences dialog writes the same): a French voice, no key
# echo, and the debug output of its customisation file, written line by line so that the
# test reads each line as it is said.
_orca_write_settings() {
    cat >"$ORCA_DIR/prefs/user-settings.conf" <<'EOF'
{
    "general": {
        "startingProfile": ["Default", "default"],
        "activeProfile": ["Default", "default"],
        "speechServerFactory": "orca.speechdispatcherfactory",
        "speechServerInfo": null,
        "enableSpeech": true,
        "enableKeyEcho": false,
        "enableEchoByCharacter": false,
        "enableEchoByWord": false,
        "enableEchoBySentence": false,
        "enableBraille": false,
        "enableSound": false,
        "enableTutorialMessages": false,
        "voices": {
            "default": {"established": false, "family": {"name": "espeak-ng", "lang": "fr", "dialect": "", "variant": null}},
            "uppercase": {"established": false, "average-pitch": 7.0},
            "hyperlink": {"established": false},
            "system": {"established": false}
        }
    },
    "profiles": {
        "default": {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {}}
    },
    "pronunciations": {},
    "keybindings": {}
}
EOF
    cat >"$ORCA_DIR/prefs/orca-customizations.py" <<EOF
# Written by tests/harness/orca.sh.
import orca.debug
orca.debug.debugLevel = orca.debug.LEVEL_INFO
orca.debug.debugFile = open("$ORCA_LOG", "a", buffering=1)
# kill -USR1 on Orca writes where its Python threads stand, for a test that waits on it.
import faulthandler, signal
faulthandler.register(signal.SIGUSR1, file=open("$ORCA_DIR/orca-stack.txt", "w"), all_threads=True)
EOF
}

# orca_mark: prints the number of lines of Orca's log so far; waits and
# checks after it look only at what Orca logged since.
orca_mark() {
    wc -l <"$ORCA_LOG"
}

# orca_speech MARK: prints what Orca said since MARK, one utterance a line.
orca_speech() {
    # Each line is the text in quotes, then the voice it is said in ({...}, [{...}] or None).
    tail -n "+$(($1 + 1))" "$ORCA_LOG" |
        sed -n -E "s/^[0-9:.]+ - SPEECH OUTPUT: '(.*)'( voice=[a-z]+)?(\\{.*\\}|\\[\\{.*\\}\\]|None)$/\\1/p"
}

# orca_wait_said MARK TEXT [TIMEOUT]: waits until Orca has said TEXT (within
# one utterance) since MARK.
orca_wait_said() {
    local mark=$1 text=$2 timeout=${3:-5}
    local deadline=$((SECONDS + timeout))
    while :; do
        orca_speech "$mark" | grep -qF -- "$text" && return 0
        if ((SECONDS >= deadline)); then
            _x_log "Orca did not say '$text' within ${timeout} s; it said:"
            orca_speech "$mark" | sed 's/^/  /' >&2
            return 1
        fi
        sleep 0.05
    done
}

# orca_key KEYS TEXT [TIMEOUT]: types KEYS (xdotool names), as a pupil does,
# and waits until Orca says TEXT. Sets ORCA_KEY_MARK to the log line before.
orca_key() {
    ORCA_KEY_MARK=$(orca_mark)
    x_key "$1"
    orca_wait_said "$ORCA_KEY_MARK" "$2" "${3:-5}"
}

# orca_settle [TIMEOUT]: waits until Orca has handled what it had queued (its log has
# stayed the same for half a second), as a pupil hears the end of an announcement before
# pressing the next key: a focus event still queued would move the review cursor away.
orca_settle() {
    local deadline=$((SECONDS + ${1:-10})) size last="" still=0
    while ((SECONDS < deadline)); do
        size=$(stat -c %s "$ORCA_LOG")
        if [[ $size == "$last" ]]; then
            ((++still >= 5)) && return 0
        else
            still=0 last=$size
        fi
        sleep 0.1
    done
    _x_log "Orca was still busy after ${1:-10} s"
}

# orca_said_count MARK TEXT: how many utterances since MARK hold TEXT.
orca_said_count() {
    orca_speech "$1" | grep -cF -- "$2"
}

# orca_stop: ends Orca, then its speech server.
orca_stop() {
    [[ -n $ORCA_PID ]] && _x_kill "$ORCA_PID"
    ORCA_PID=""
}
