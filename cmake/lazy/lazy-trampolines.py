#!/usr/bin/env python3
"""Writes the assembly of a lazily bound library's trampolines.

One trampoline per exported function whose name starts with one of the given prefixes. Each jumps
through a slot of its own; an empty slot sends the call to the library's resolver, which saves the
argument registers, asks vorn_lazy_bind (kit/System/VornLazyLibraries.cpp) for the function, and
jumps to it with the registers as the caller left them. The trampolines are hidden, so the
executable never exports them: the loaded library would otherwise bind to them and call itself.
Data symbols get no trampoline, so code that uses one fails to link.

Each entry is a landing pad for an indirect call (endbr64, bti c) and the resolver signs the return
address it keeps on the stack, and the object says so in its .note.gnu.property: the linker keeps a
protection (IBT and shadow stacks, BTI and return address signing) for the program only where every
object it links carries the property, so unmarked trampolines would turn it off for the whole program.
The marks are no-ops on a processor or a program without the protection.
"""
import argparse
import re
import subprocess
import sys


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


def x86_64(symbol, slot):
    return f"""\
    .globl {symbol}
    .hidden {symbol}
    .type {symbol}, @function
    .p2align 4
{symbol}:
    endbr64
    movq .Lslots+{slot * 8}(%rip), %r11
    testq %r11, %r11
    jz 1f
    jmpq *%r11
1:  leaq .Lslots+{slot * 8}(%rip), %r11
    jmp .Lresolve
    .size {symbol}, .-{symbol}
"""


def lines(instructions):
    return "".join(f"    {instruction}\n" for instruction in instructions)


# %r11 holds the slot. The integer and vector argument registers, %rax (vector registers used by a
# variadic call) and %r10 go on the stack around the call; the stack stays 16-byte aligned.
X86_64_PUSHED = ["%rdi", "%rsi", "%rdx", "%rcx", "%r8", "%r9", "%rax", "%r10"]
X86_64_VECTORS = [(f"%xmm{i}", 16 * i) for i in range(8)]
X86_64_RESOLVER = (
    ".text\n.p2align 4\n.Lresolve:\n"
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


def aarch64(symbol, slot):
    return f"""\
    .globl {symbol}
    .hidden {symbol}
    .type {symbol}, %function
    .p2align 3
{symbol}:
    bti c
    adrp x16, .Lslots+{slot * 8}
    add x16, x16, :lo12:.Lslots+{slot * 8}
    ldar x17, [x16]
    cbz x17, .Lresolve
    br x17
    .size {symbol}, .-{symbol}
"""


# x16 holds the slot. x0-x7, x8 (where a returned structure goes) and q0-q7 are kept around the call,
# in a frame of 224 bytes that starts with the frame record.
AARCH64_SAVED = [("stp", "ldp", "x0, x1", 16), ("stp", "ldp", "x2, x3", 32), ("stp", "ldp", "x4, x5", 48),
                 ("stp", "ldp", "x6, x7", 64), ("str", "ldr", "x8", 80), ("stp", "ldp", "q0, q1", 96),
                 ("stp", "ldp", "q2, q3", 128), ("stp", "ldp", "q4, q5", 160), ("stp", "ldp", "q6, q7", 192)]
# The return address is signed while it is on the stack (paciasp, autiasp: hints, so no-ops without
# pointer authentication).
AARCH64_RESOLVER = (
    ".text\n.p2align 3\n.Lresolve:\n"
    + lines(["paciasp", "stp x29, x30, [sp, #-224]!", "mov x29, sp"])
    + lines(f"{store} {registers}, [sp, #{offset}]" for store, _, registers, offset in AARCH64_SAVED)
    + lines(["adrp x0, .Ldescriptor", "add x0, x0, :lo12:.Ldescriptor", "mov x1, x16", "bl vorn_lazy_bind",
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


def data_sections(soname, names, section_type):
    offsets, position = [], 0
    for name in names:
        offsets.append(position)
        position += len(name) + 1
    strings = "".join(f'    .asciz "{name}"\n' for name in names)
    offset_words = "".join(f"    .long {offset}\n" for offset in offsets)
    # The layout of VornLazyLibraryDescriptor: soname, slots, names, name offsets, count, handle.
    return f"""\
    .section .rodata
.Lsoname:
    .asciz "{soname}"
.Lnames:
{strings}    .p2align 2
.Loffsets:
{offset_words}
    .bss
    .p2align 3
.Lslots:
    .zero {max(len(names), 1) * 8}

    .data
    .p2align 3
.Ldescriptor:
    .quad .Lsoname
    .quad .Lslots
    .quad .Lnames
    .quad .Loffsets
    .quad {len(names)}
    .quad 0

    .section vorn_lazy_libraries, "aw", {section_type}progbits
    .p2align 3
    .quad .Ldescriptor

    .section .note.GNU-stack, "", {section_type}progbits
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--arch", required=True, choices=["x86_64", "aarch64"])
    parser.add_argument("--prefix", action="append", required=True)
    parser.add_argument("library")
    parser.add_argument("output")
    args = parser.parse_args()

    names = exported_functions(args.nm, args.library, args.prefix)
    if not names:
        sys.exit(f"{args.library}: no exported function starts with {', '.join(args.prefix)}")
    soname = soname_of(args.objdump, args.library)
    trampoline, resolver, section_type = {
        "x86_64": (x86_64, X86_64_RESOLVER, "@"),
        "aarch64": (aarch64, AARCH64_RESOLVER, "%"),
    }[args.arch]
    text = [f"// Trampolines of {soname}, written by cmake/lazy/lazy-trampolines.py.\n", resolver]
    text += [trampoline(name, slot) for slot, name in enumerate(names)]
    text.append(data_sections(soname, names, section_type))
    text.append(property_note(args.arch, section_type))
    with open(args.output, "w", encoding="utf-8") as output:
        output.write("\n".join(text))


if __name__ == "__main__":
    main()
