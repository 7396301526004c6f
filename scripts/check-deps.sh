#!/usr/bin/env bash
# Fails when a source file includes a header of a folder that its folder's libraries do not link, directly or
# through the libraries they link (CMake passes PUBLIC links on). The links are read from each folder's
# CMakeLists.txt: a library is defined by nuv_add_folder_library or nuv_add_library, and every nuv_* name in
# those calls, in target_link_libraries and in nuv_add_tests is a link of that folder. A folder with several
# targets is taken as the union of their links.
#
# Usage: scripts/check-deps.sh [SOURCE_ROOT]      (default: the repository this script belongs to)
set -euo pipefail
root=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)
cd "$root"

# Folders with a CMakeLists.txt below the root, build trees left out.
mapfile -t folders < <(find . -mindepth 2 -name CMakeLists.txt -not -path './build*' -printf '%h\n' \
    | sed 's|^\./||' | sort)

# One line per folder and link ("L folder nuv_x"), per library ("D folder nuv_x") and per part of the root
# ("P nuv_x"), from the CMake calls with quoted arguments and comments removed.
graph() {
    awk '
        FNR == 1 && NR > 1 { calls_of(folder, text) }
        FNR == 1 { folder = FILENAME; sub(/\/?CMakeLists\.txt$/, "", folder); text = "" }
        { gsub(/"[^"]*"/, "\"\""); sub(/#.*/, ""); text = text " " $0 }
        END { calls_of(folder, text) }
        function calls_of(folder, text,    n, calls, i, open, head, args, m, words, first, j) {
            n = split(text, calls, ")")
            for (i = 1; i <= n; i++) {
                open = index(calls[i], "(")
                if (!open)
                    continue
                head = substr(calls[i], 1, open - 1)
                gsub(/^.*[ \t]/, "", head)
                args = substr(calls[i], open + 1)
                gsub(/[ \t]+/, " ", args)
                sub(/^ /, "", args)
                m = split(args, words, " ")
                if (folder == "" && head == "nuv_add_part")
                    print "P nuv_" words[1]
                if (head != "nuv_add_folder_library" && head != "nuv_add_library" \
                    && head != "target_link_libraries" && head != "nuv_add_tests")
                    continue
                first = 1
                if (head == "nuv_add_folder_library" || head == "nuv_add_library") {
                    print "D " folder " " words[1]
                    first = 2
                }
                for (j = first; j <= m; j++) {
                    if (words[j] ~ /^nuv_[a-z0-9_]+$/ && words[j] != "nuv_common")
                        print "L " folder " " words[j]
                    else if (words[j] == "${part_libraries}")
                        print "L " folder " PARTS"
                }
            }
        }' CMakeLists.txt "${folders[@]/%//CMakeLists.txt}"
}

# Every quoted include of the folders' sources: "file include".
includes() {
    local folder
    for folder in "${folders[@]}"; do
        find "$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \)
    done | sort -u | xargs grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
        | sed -E 's|^([^:]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*|I \1 \2|'
}

# What exists, so that an include can be resolved the way the compiler does: beside the file, then from the
# include folders of the libraries; a generated header by its template.
existing() {
    find . -type f \( -name '*.h' -o -name '*.h.in' \) -not -path './build*' | sed 's|^\./|E |'
}

# A header under tests/ is compiled only into the test executables that include it, so its includes are checked
# against the links of the folders that include it; every other file against the links of its own folder.
awk -v folderlist="${folders[*]}" '
    $1 == "P" { parts[++nparts] = $2 }
    $1 == "D" { owner[$3] = $2; library[$2] = 1 }
    $1 == "L" { links[$2] = links[$2] " " $3 }
    $1 == "E" { present[$2] = 1 }
    $1 == "I" && $3 !~ /\.moc$/ { file[++nfiles] = $2; target[nfiles] = $3 }
    function dirname(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "" }
    function folderof(path,    best, f) {
        best = ""
        for (f in isfolder)
            if (index(path, f "/") == 1 && length(f) > length(best))
                best = f
        return best
    }
    function resolve(from, name,    candidate, r) {
        candidate = dirname(from) "/" name
        if (candidate in present || (candidate ".in") in present) return candidate
        for (r = 1; r <= nroots; r++) {
            candidate = roots[r] == "" ? name : roots[r] "/" name
            if (candidate in present || (candidate ".in") in present) return candidate
        }
        return ""
    }
    # The folders that folder f reaches through its links, into reach[].
    function walk(f,    n, i, lib, w) {
        n = split(links[f], w, " ")
        for (i = 1; i <= n; i++) {
            if (w[i] == "PARTS") {
                for (lib = 1; lib <= nparts; lib++)
                    visit(owner[parts[lib]])
            } else if (w[i] in owner) {
                visit(owner[w[i]])
            } else if (!((f, w[i]) in unknown)) {
                unknown[f, w[i]] = 1
                printf "%s/CMakeLists.txt links %s, which no folder defines\n", f, w[i]
                bad = 1
            }
        }
    }
    function visit(g) { if (!(g in reach)) { reach[g] = 1; walk(g) } }
    function reaches(from, dest,    g) {
        if (!(from in reachable)) {
            split("", reach)
            walk(from)
            reachable[from] = " "
            for (g in reach) reachable[from] = reachable[from] g " "
        }
        return index(reachable[from], " " dest " ") > 0
    }
    # The folders whose links decide for file f: " a b ... ".
    function contexts(f,    result, i, n, w, c) {
        if (f in context) return context[f]
        if (f !~ /^tests\// || f !~ /\.h$/ || !(f in includers)) return context[f] = " " folderof(f) " "
        context[f] = " "
        result = " "
        n = split(includers[f], w, " ")
        for (i = 1; i <= n; i++) {
            c = contexts(w[i])
            result = result c
        }
        return context[f] = result
    }
    END {
        n = split(folderlist, fl, " ")
        for (i = 1; i <= n; i++) isfolder[fl[i]] = 1
        # A library puts the folder above its own on the include path, as nuv_add_library does: the root for
        # store/, tests/ for tests/support/, bench/ for bench/gen/. The root is tried first.
        roots[++nroots] = ""
        for (f in library) {
            d = dirname(f)
            if (!(d in isroot)) { isroot[d] = 1; if (d != "") roots[++nroots] = d }
        }
        for (i = 1; i <= nfiles; i++) {
            path[i] = resolve(file[i], target[i])
            if (path[i] == "") {
                printf "%s: cannot find the included \"%s\"\n", file[i], target[i]
                bad = 1
            } else {
                includers[path[i]] = includers[path[i]] " " file[i]
            }
        }
        for (i = 1; i <= nfiles; i++) {
            if (path[i] == "")
                continue
            home = folderof(file[i])
            dest = folderof(path[i])
            if (dest == home)
                continue
            n = split(contexts(file[i]), cs, " ")
            for (j = 1; j <= n; j++) {
                if (cs[j] == dest || reaches(cs[j], dest) || (file[i], cs[j]) in said)
                    continue
                said[file[i], cs[j]] = 1
                if (dest == "")
                    printf "%s includes \"%s\", which belongs to no folder with a CMakeLists.txt\n", file[i], target[i]
                else if (!(dest in library))
                    printf "%s includes \"%s\" of %s/, which has no library to link; shared test code belongs in tests/support/\n", file[i], target[i], dest
                else if (cs[j] == home)
                    printf "%s includes \"%s\" of %s/, which %s/CMakeLists.txt does not link\n", file[i], target[i], dest, home
                else
                    printf "%s includes \"%s\" of %s/, which %s/CMakeLists.txt (including it) does not link\n", file[i], target[i], dest, cs[j]
                bad = 1
            }
        }
        exit bad
    }' < <(graph; existing; includes) >&2 || {
    echo "check-deps: a folder includes what it does not link (see above)" >&2
    exit 1
}
echo "check-deps: every include is linked (${#folders[@]} folders)"
