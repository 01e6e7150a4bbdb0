# Prints every key of a condition file as "section.key=value", read the way a strict INI reader
# reads it (keys keep their case).
import configparser
import sys

parser = configparser.ConfigParser(interpolation=None)
parser.optionxform = str
with open(sys.argv[1], encoding="latin-1") as file:
    parser.read_file(file)
for section in parser.sections():
    for key, value in parser.items(section):
        print(f"{section}.{key}={value}")
