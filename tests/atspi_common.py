# SPDX-License-Identifier: MIT
"""AT-SPI helpers shared by the scripts that read the running program."""


def find(node, test, depth=0):
    if node is None or depth > 20:
        return None
    try:
        if test(node):
            return node
        children = list(node)
    except Exception:
        return None
    for child in children:
        hit = find(child, test, depth + 1)
        if hit is not None:
            return hit
    return None
