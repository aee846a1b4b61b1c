#!/usr/bin/env python3
"""Differential check of `quorvex-cli expr` against an independent model of the expression
language: the model parses with Python's own `ast` (whose expression grammar is the one the
language borrows), applies the construct, depth and call rules to that tree and evaluates with
Python's numeric tower and math module. Random expressions are generated, both sides run, and
every value (bit for bit) and every rejection class must agree.

usage: differential.py PATH/TO/quorvex-cli [COUNT] [SEED]
"""

import ast
import json
import math
import random
import subprocess
import sys
import warnings

warnings.filterwarnings("ignore")

BASIC = ["sin", "cos", "tan", "asin", "acos", "atan", "atan2", "sinh", "cosh", "tanh", "exp",
         "log", "log10", "sqrt", "abs", "min", "max", "pow"]
EXTENDED = BASIC + ["fabs", "floor", "ceil"]
ALLOWED = (ast.Expression, ast.BinOp, ast.UnaryOp, ast.Compare, ast.BoolOp, ast.IfExp, ast.Call,
           ast.Name, ast.Load, ast.Constant, ast.Add, ast.Sub, ast.Mult, ast.Div, ast.FloorDiv,
           ast.Mod, ast.Pow, ast.UAdd, ast.USub, ast.Eq, ast.NotEq, ast.Lt, ast.LtE, ast.Gt,
           ast.GtE, ast.And, ast.Or)
BUILTIN = {"abs": abs, "min": min, "max": max, "pow": pow}


class Reject(Exception):
    pass


def model_compile(text, extended):
    """Returns (tree, None) or (None, rejection class); an empty text is no expression."""
    if text == "":
        return None, "empty"
    if len(text) > 200:
        return None, "length"
    try:
        tree = ast.parse(text, mode="eval")
    except SyntaxError:
        return None, "syntax"
    names = {"x", "y", "i", "N", "pi", "e"} | set(EXTENDED if extended else BASIC)
    state = {"depth": 0, "calls": 0}

    def walk(node, depth):
        state["depth"] = max(state["depth"], depth)
        if isinstance(node, ast.Constant) and type(node.value) not in (int, float, complex):
            raise Reject("disallowed")
        if not isinstance(node, ALLOWED):
            raise Reject("disallowed")
        if isinstance(node, ast.Call):
            state["calls"] += 1
            if not isinstance(node.func, ast.Name):
                raise Reject("callee")
            if node.func.id not in names:
                raise Reject("function:" + node.func.id)
        for child in ast.iter_child_nodes(node):
            walk(child, depth + 1)

    try:
        walk(tree, 0)
    except Reject as r:
        return None, str(r)
    if state["depth"] > 20:
        return None, "depth"
    if state["calls"] > 50:
        return None, "calls"
    return tree, None


def model_eval(tree, point, extended):
    env = {"x": point["x"], "i": point["i"], "N": point["N"], "pi": math.pi, "e": math.e}
    if "y" in point or not extended:
        env["y"] = point.get("y", 0.0)
    for name in (EXTENDED if extended else BASIC):
        env[name] = BUILTIN.get(name) or getattr(math, name)
    try:
        v = eval(compile(tree, "<expr>", "eval"), {"__builtins__": {}}, env)
        if isinstance(v, (bool, int, float)):
            v = float(v)
        else:
            return "failure"
    except Exception:
        return "failure"
    return v if math.isfinite(v) else "nonfinite"


def cli_class(out):
    if "ok" in out:
        return None if out["ok"] else classify(out["error"])
    if out["value"] is not None:
        return out["value"]
    return classify(out["error"])


def classify(error):
    prefixes = [("式が長すぎます", "length"), ("式の構文エラー", "syntax"),
                ("許可されていない要素", "disallowed"), ("関数呼び出しは Name", "callee"),
                ("式が複雑すぎます", "depth"), ("関数呼び出しが多すぎます", "calls"),
                ("non-finite", "nonfinite")]
    if error.startswith("未許可の関数: "):
        return "function:" + error[len("未許可の関数: "):]
    for prefix, cls in prefixes:
        if error.startswith(prefix):
            return cls
    return "failure"


# ---- generator -------------------------------------------------------------------------

LITERALS = ["0", "1", "2", "3", "7", "10", "0.5", "1.5", "2.0", "1e-3", "1E6", "1.", ".5", "1_000",
            "0x1F", "0o17", "0b101", "2j", "1.5J", "00", "1e309", "12345678901234567890123",
            "9007199254740993", "0.1", "1_0.0_1", "3e-320", "(1e309-1e309)", "-1e309", "0_0",
            "09.5", "0j", "(1+2j)", "(-8)**(1/3)", "(2**70)", "-(2**63)", "(10**400)", "0.0", "-0.0"]
NAMES = ["x", "y", "i", "N", "pi", "e", "x", "y", "i", "ｘ", "z", "fabs", "sin"]
FUNCS = EXTENDED + ["foo"]
BINOPS = ["+", "-", "*", "/", "//", "%", "**", "+", "-", "*", "/"]
CMPS = ["==", "!=", "<", "<=", ">", ">="]
NOISE = ["not x", "x & 1", "True", "'s'", "[1, 2]", "(1, 2)", "x[0]", "x.real", "(y := 1)",
         "math.sin(x)", "min(x, key=1)", "lambda: 1", "x in y", "x is y", "~x", "x << 1",
         "sin(x)(1)", "None", "...", "sin == sin", "(sin if x else cos)(1)", "abs(3+4j)",
         "1if x else 2", "1else", "x # note", "x\n", "\nx", " x", "x;", "f(a=1, b)", "[x for x in y]",
         "{1: 2}", "{x}", "*x", "pow(3, -1, 7)", "pow(2, 10, -7)", "pow(2, -1, 4)", "pow(2.0, 2, 3)",
         "floor(1e300)", "ceil(-2.5)", "floor(x) // 2", "log(10**400, 2)", "log(2**1100)",
         "min(1e309-1e309, 1)", "max(1, 1e309-1e309)", "min(2, 2.0)", "max(True, 1)", "x(1)", "pi()",
         "ｉｆ", "Ｔｒｕｅ", "１", "x＋1", "x²", "x½", "㏂", "aﷺb", "ｘ１", "ｘ゛", "α_กำ", "ำ", "(x\n+1)", "x \\\n+ 1", "0x_f", "1__0", "0b102", "x if y",
         "(1j)**2", "(1j)**0.5", "abs((-8)**(1/3))", "(1+1j) == (1+1j)", "1j < 2", "(2**53+1) == 2.0**53",
         "10**400 / 10**399", "1 / 10**400", "2**1024 * 1.0", "(-1)**0.5 == 0", "7.5 // 2", "-7.5 % 2",
         "x < y < 1/0", "x > 1e400 > 1/0", "0 and 1/0", "1 or 1/0", "sqrt(-0.0)", "atan2(-0.0, -1)",
         "exp(709.7)", "exp(710)", "cosh(-711)", "tanh(1e309)", "sinh(1e309)", "asin(1.0000001)",
         "log(0.0)", "log(-1e309)", "log(x, 1)", "log10(10**300)", "sqrt(10**400)", "fabs(-2**70)",
         "(-2)**0.5", "0**-1", "0.0**-1.5", "(-0.0)**-1", "2**-1100", "10.0**-310", "(1e200)**2",
         "(-1e200)**3", "(-1.0)**1e300", "1**(1e309-1e309)", "(1e309-1e309)**0",
         "log(N*N*N*N*N*N*N*N*N*N*N*N*N*N*N*N*N)", "N*N*N - N*N*N + 1", "-(N*N) * 2.0", "x ** (N*N)",
         "sin(N*N*N*N*N*N*N*N*N*N*N*N*N*N*N*N*N)", "(i - N) / x", "-N - N - N"]


def small_exponent(rng):
    # Exact powers stay small enough for the model to compute; the size bound is tested apart.
    return rng.choice(["2", "3", "-1", "-2", "0.5", "x", "y", "(1/3)", "0", "i % 4"])


def gen(rng, depth):
    r = rng.random()
    if depth <= 0 or r < 0.25:
        return rng.choice(LITERALS if rng.random() < 0.5 else NAMES)
    if r < 0.45:
        op = rng.choice(BINOPS)
        right = small_exponent(rng) if op == "**" else gen(rng, depth - 1)
        return "(%s %s %s)" % (gen(rng, depth - 1), op, right) if rng.random() < 0.7 else \
            "%s %s %s" % (gen(rng, depth - 1), op, right)
    if r < 0.55:
        return rng.choice(["-", "+", "- "]) + gen(rng, depth - 1)
    if r < 0.75:
        f = rng.choice(FUNCS)
        n = rng.choice([1, 1, 1, 2, 2, 3, 0])
        args = [gen(rng, depth - 1) for _ in range(n)]
        if f == "pow" and n == 2:
            args[1] = small_exponent(rng)
        return "%s(%s)" % (f, ", ".join(args))
    if r < 0.83:
        parts = [gen(rng, depth - 1) for _ in range(rng.choice([2, 2, 3]))]
        out = parts[0]
        for p in parts[1:]:
            out += " %s %s" % (rng.choice(CMPS), p)
        return "(%s)" % out
    if r < 0.9:
        return "(%s %s %s)" % (gen(rng, depth - 1), rng.choice(["and", "or"]), gen(rng, depth - 1))
    if r < 0.95:
        return "(%s if %s else %s)" % (gen(rng, depth - 1), gen(rng, depth - 1), gen(rng, depth - 1))
    noise = rng.choice(NOISE)
    return "(%s)" % noise if "**" in noise else noise  # keeps a following ** off its exponent


SOUP = ["x", "1", "(", ")", "+", "-", "*", "**", "/", "//", "%", ",", "if", "else", "and", "or",
        "not", "<", "==", "sin", "min", "[", "]", ".", "real", "=", ":=", "lambda", ":", "in", "j",
        "'", "\"", "0x", "_", "e", "1.", "{", "}", "@", "&", "~", "  ", "#", "\\", "\n", "for"]


def soup(rng):
    return "".join(rng.choice(SOUP) + rng.choice(["", " "]) for _ in range(rng.randint(1, 8)))


def mutate(rng, text):
    if rng.random() < 0.08:
        return soup(rng)
    k = rng.random()
    if k < 0.06 and text:
        p = rng.randrange(len(text))
        return text[:p] + rng.choice("()+*,.=_[]j0eE ") + text[p:]
    if k < 0.09 and text:
        p = rng.randrange(len(text))
        return text[:p] + text[p + 1:]
    if k < 0.11:
        return "+".join(["x"] * rng.choice([19, 20, 21]))
    if k < 0.13:
        return "sin(" * rng.choice([9, 18, 19, 20]) + "x" + ")" * 20
    if k < 0.15:
        return "+".join(["sin(x)"] * rng.choice([25, 28, 29]))
    if k < 0.17:
        return "x" + " " * rng.choice([198, 199, 200]) + "+1"
    return text


def main():
    cli = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    points = [{"x": 0.0, "y": 0.0}, {"x": -0.0, "y": 2.5}, {"x": 1.5, "y": -3.0},
              {"x": -2.0, "y": 0.5}, {"x": 1e300, "y": 1e-300}, {"x": 3.0}]
    cases = []
    for _ in range(count):
        text = mutate(rng, gen(rng, rng.choice([1, 2, 3, 4])))
        point = dict(rng.choice(points), i=rng.choice([0, 1, 2, 7]), N=rng.choice([1, 10, 9 * 10**18]), expr=text)
        cases.append(point)
    failures = 0
    for extended in (False, True):
        for compile_only in (False, True):
            flags = (["--extended"] if extended else []) + (["--compile-only"] if compile_only else [])
            lines = "".join(json.dumps(c, ensure_ascii=False) + "\n" for c in cases)
            proc = subprocess.run([cli, "expr"] + flags, input=lines.encode(), capture_output=True, check=True)
            outs = [json.loads(l) for l in proc.stdout.decode().splitlines()]
            assert len(outs) == len(cases), "one output line per input line"
            for case, out in zip(cases, outs):
                tree, rejected = model_compile(case["expr"], extended)
                if rejected == "empty":
                    want = None if compile_only else "failure"
                elif compile_only:
                    want = rejected
                else:
                    point = {k: v for k, v in case.items() if k != "expr"}
                    if not extended:
                        point.setdefault("y", 0.0)
                    want = rejected if rejected else model_eval(tree, point, extended)
                got = cli_class(out)
                if want != got and not (isinstance(want, float) and isinstance(got, float) and
                                        math.isnan(want) and math.isnan(got)):
                    failures += 1
                    if failures <= 40:
                        print("MISMATCH", flags, json.dumps(case, ensure_ascii=False), "model:", want, "cli:", got)
    print("%d cases x 4 modes, %d mismatches" % (len(cases), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
