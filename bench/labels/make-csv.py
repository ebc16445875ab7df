#!/usr/bin/env python3
"""Writes N shelf-label records (GTIN with a valid EAN-13 check digit, name, price) as
semicolon-separated UTF-8 with a header row: make-csv.py N OUT.csv"""
import random
import sys

NAMES = ["Açúcar cristal", "Café torrado e moído", "Arroz agulhinha tipo 1", "Feijão carioca",
         "Óleo de soja", "Leite integral UHT", "Macarrão espaguete", "Farinha de trigo",
         "Biscoito recheado chocolate", "Sabão em pó", "Detergente neutro", "Papel higiênico folha dupla"]
SIZES = ["500 g", "1 kg", "5 kg", "900 ml", "1 L", "400 g", "12 rolos", "2 L"]


def ean13(body12):
    total = sum(int(d) * (3 if i % 2 else 1) for i, d in enumerate(body12))
    return body12 + str((10 - total % 10) % 10)


def main():
    count, path = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(20261217)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("CODIGO;GTIN;DESCRICAO;VALOR_VENDA\n")
        for i in range(count):
            gtin = ean13("789%09d" % (rng.randrange(10**9)))
            name = "%s %s" % (rng.choice(NAMES), rng.choice(SIZES))
            price = rng.randrange(99, 99999) / 100
            out.write("%d;%s;%s;%s\n" % (i + 1, gtin, name, ("%.2f" % price).replace(".", ",")))


if __name__ == "__main__":
    main()
