#!/usr/bin/env python3
"""Writes a static library of a lazily bound library's trampolines.

One trampoline per exported function whose name starts with one of the given prefixes, each an object of its
own in the archive, so a program links the trampolines of the functions it calls and no others. Each jumps
through a slot of its own; an empty slot sends the call to the library's resolver, which saves the
argument registers, asks vorn_lazy_bind (kit/System/VornLazyLibraries.cpp) for the function, and
jumps to it with the registers as the caller left them. Each trampoline's object also adds its slot's
number to a section of the library's own, so loading the library binds exactly the functions the program
calls, as the dynamic loader does for a library a program lists. The trampolines are hidden, so the
executable never exports them: the loaded library would otherwise bind to them and call itself.
Data symbols get no trampoline, so code that uses one fails to link.

Each entry is a landing pad for an indirect call (endbr64, bti c) and the resolver signs the return
address it keeps on the stack, and the object says so in its .note.gnu.property: the linker keeps a
protection (IBT and shadow stacks, BTI and return address signing) for the program only where every
object it links carries the property, so unmarked trampolines would turn it off for the whole program.
The marks are no-ops on a processor or a program without the protection.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile


def exported_functions(nm, library, prefixes):
    listing = subprocess.run([nm, "-D", "--defined-only", library], check=True, capture_output=True, text=True)
    names = set()
    for line in listing.stdout.splitlines():
        fields = line.split()
        if len(fields) != 3 or fields[1] not in ("T", "W", "i"):
            continue
        name = fields[2].split("@")[0]
        if name.startswith(tuple(prefixes)):
            names.add(name)
    return sorted(names)


def soname_of(objdump, library):
    dump = subprocess.run([objdump, "-p", library], check=True, capture_output=True, text=True).stdout
    match = re.search(r"^\s*SONAME\s+(\S+)", dump, re.MULTILINE)
    if not match:
        sys.exit(f"{library}: no SONAME")
    return match.group(1)


def x86_64(symbol, slot, names):
    return f"""\
    .globl {symbol}
    .hidden {symbol}
    .type {symbol}, @function
    .p2align 4
{symbol}:
    endbr64
    movq {names.slots}+{slot * 8}(%rip), %r11
    testq %r11, %r11
    jz 1f
    jmpq *%r11
1:  leaq {names.slots}+{slot * 8}(%rip), %r11
    jmp {names.resolve}
    .size {symbol}, .-{symbol}
"""


def lines(instructions):
    return "".join(f"    {instruction}\n" for instruction in instructions)


# %r11 holds the slot. The integer and vector argument registers, %rax (vector registers used by a
# variadic call) and %r10 go on the stack around the call; the stack stays 16-byte aligned.
X86_64_PUSHED = ["%rdi", "%rsi", "%rdx", "%rcx", "%r8", "%r9", "%rax", "%r10"]
X86_64_VECTORS = [(f"%xmm{i}", 16 * i) for i in range(8)]
def x86_64_resolver(names):
    return (
        f".text\n.globl {names.resolve}\n.hidden {names.resolve}\n.type {names.resolve}, @function\n"
        f".p2align 4\n{names.resolve}:\n"
        + lines(["pushq %rbp", "movq %rsp, %rbp"])
        + lines(f"pushq {register}" for register in X86_64_PUSHED)
        + lines(["subq $128, %rsp"])
        + lines(f"movaps {register}, {offset}(%rsp)" for register, offset in X86_64_VECTORS)
        + lines(["leaq .Ldescriptor(%rip), %rdi", "movq %r11, %rsi", "call vorn_lazy_bind@PLT", "movq %rax, %r11"])
        + lines(f"movaps {offset}(%rsp), {register}" for register, offset in X86_64_VECTORS)
        + lines(["addq $128, %rsp"])
        + lines(f"popq {register}" for register in reversed(X86_64_PUSHED))
        + lines(["popq %rbp", "jmpq *%r11"])
    )


# The slot goes to the resolver in x9, which a call may clobber anyway: the linker's veneer for a long
# branch may use x16 and x17.
def aarch64(symbol, slot, names):
    return f"""\
    .globl {symbol}
    .hidden {symbol}
    .type {symbol}, %function
    .p2align 3
{symbol}:
    bti c
    adrp x16, {names.slots}+{slot * 8}
    add x16, x16, :lo12:{names.slots}+{slot * 8}
    ldar x17, [x16]
    cbz x17, 1f
    br x17
1:  mov x9, x16
    b {names.resolve}
    .size {symbol}, .-{symbol}
"""


# x9 holds the slot. x0-x7, x8 (where a returned structure goes) and q0-q7 are kept around the call,
# in a frame of 224 bytes that starts with the frame record.
AARCH64_SAVED = [("stp", "ldp", "x0, x1", 16), ("stp", "ldp", "x2, x3", 32), ("stp", "ldp", "x4, x5", 48),
                 ("stp", "ldp", "x6, x7", 64), ("str", "ldr", "x8", 80), ("stp", "ldp", "q0, q1", 96),
                 ("stp", "ldp", "q2, q3", 128), ("stp", "ldp", "q4, q5", 160), ("stp", "ldp", "q6, q7", 192)]
# The return address is signed while it is on the stack (paciasp, autiasp: hints, so no-ops without
# pointer authentication).
def aarch64_resolver(names):
    return (
        f".text\n.globl {names.resolve}\n.hidden {names.resolve}\n.type {names.resolve}, %function\n"
        f".p2align 3\n{names.resolve}:\n"
        + lines(["paciasp", "stp x29, x30, [sp, #-224]!", "mov x29, sp"])
        + lines(f"{store} {registers}, [sp, #{offset}]" for store, _, registers, offset in AARCH64_SAVED)
        + lines(["adrp x0, .Ldescriptor", "add x0, x0, :lo12:.Ldescriptor", "mov x1, x9", "bl vorn_lazy_bind",
                 "mov x16, x0"])
        + lines(f"{load} {registers}, [sp, #{offset}]" for _, load, registers, offset in reversed(AARCH64_SAVED))
        + lines(["ldp x29, x30, [sp], #224", "autiasp", "br x16"])
    )


# GNU_PROPERTY_X86_FEATURE_1_AND: IBT | SHSTK; GNU_PROPERTY_AARCH64_FEATURE_1_AND: BTI | PAC.
FEATURES = {"x86_64": (0xC0000002, 0x3), "aarch64": (0xC0000000, 0x3)}


def property_note(arch, section_type):
    kind, features = FEATURES[arch]
    # An NT_GNU_PROPERTY_TYPE_0 note of the owner "GNU" with one property, padded to 8 bytes.
    return f"""\
    .section .note.gnu.property, "a", {section_type}note
    .p2align 3
    .long 4
    .long 16
    .long 5
    .asciz "GNU"
    .long {kind:#x}
    .long 4
    .long {features:#x}
    .long 0
"""


class Names:
    """The hidden symbols and the section the trampolines of one library share across their objects."""

    def __init__(self, soname):
        stem = "vorn_lazy_" + re.sub(r"[^A-Za-z0-9_]", "_", soname)
        self.slots = stem + "_slots"
        self.resolve = stem + "_resolve"
        # A name the linker gives __start_ and __stop_ symbols.
        self.used = stem + "_used"


def data_sections(soname, functions, names, section_type):
    offsets, position = [], 0
    for function in functions:
        offsets.append(position)
        position += len(function) + 1
    strings = "".join(f'    .asciz "{function}"\n' for function in functions)
    offset_words = "".join(f"    .long {offset}\n" for offset in offsets)
    # The layout of VornLazyLibraryDescriptor: soname, slots, names, name offsets, count, the numbers of the
    # slots the program calls through, their end, handle.
    return f"""\
    .section .rodata
.Lsoname:
    .asciz "{soname}"
.Lnames:
{strings}    .p2align 2
.Loffsets:
{offset_words}
    .bss
    .globl {names.slots}
    .hidden {names.slots}
    .p2align 3
{names.slots}:
    .zero {len(functions) * 8}

    .weak __start_{names.used}
    .hidden __start_{names.used}
    .weak __stop_{names.used}
    .hidden __stop_{names.used}
    .data
    .p2align 3
.Ldescriptor:
    .quad .Lsoname
    .quad {names.slots}
    .quad .Lnames
    .quad .Loffsets
    .quad {len(functions)}
    .quad __start_{names.used}
    .quad __stop_{names.used}
    .quad 0

    .section vorn_lazy_libraries, "aw", {section_type}progbits
    .p2align 3
    .quad .Ldescriptor
"""


def used_record(slot, names, section_type):
    return f"""\
    .section {names.used}, "a", {section_type}progbits
    .p2align 2
    .long {slot}
"""


def ending(arch, section_type):
    return f'    .section .note.GNU-stack, "", {section_type}progbits\n' + property_note(arch, section_type)


def assemble(cc, sources, output, ar):
    """Assembles each source into an object and puts them all in the archive `output`."""
    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.abspath(output))) as folder:
        objects = []
        jobs = []
        for number, text in enumerate(sources):
            source = os.path.join(folder, f"{number:05d}.S")
            with open(source, "w", encoding="utf-8") as file:
                file.write(text)
            objects.append(source[:-2] + ".o")
            jobs.append([cc, "-c", source, "-o", objects[-1]])
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            for done in pool.map(lambda command: subprocess.run(command, capture_output=True, text=True), jobs):
                if done.returncode != 0:
                    sys.exit(f"{' '.join(done.args)}:\n{done.stderr}")
        partial = output + ".partial"
        if os.path.exists(partial):
            os.remove(partial)
        subprocess.run([ar, "qcs", partial, *objects], check=True)
        os.replace(partial, output)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--cc", required=True)
    parser.add_argument("--ar", required=True)
    parser.add_argument("--arch", required=True, choices=["x86_64", "aarch64"])
    parser.add_argument("--prefix", action="append", required=True)
    parser.add_argument("library")
    parser.add_argument("output")
    args = parser.parse_args()

    functions = exported_functions(args.nm, args.library, args.prefix)
    if not functions:
        sys.exit(f"{args.library}: no exported function starts with {', '.join(args.prefix)}")
    soname = soname_of(args.objdump, args.library)
    names = Names(soname)
    trampoline, resolver, section_type = {
        "x86_64": (x86_64, x86_64_resolver, "@"),
        "aarch64": (aarch64, aarch64_resolver, "%"),
    }[args.arch]
    heading = f"// Trampolines of {soname}, written by cmake/lazy/lazy-trampolines.py.\n"
    shared = heading + "\n".join([resolver(names), data_sections(soname, functions, names, section_type),
                                   ending(args.arch, section_type)])
    each = [heading + "\n".join(["    .text", trampoline(function, slot, names),
                                  used_record(slot, names, section_type), ending(args.arch, section_type)])
            for slot, function in enumerate(functions)]
    assemble(args.cc, [shared, *each], args.output, args.ar)


if __name__ == "__main__":
    main()
