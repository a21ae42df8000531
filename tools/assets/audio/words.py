"""What each voice clip says, per language.

Keys are the clip ids (file stems); values are the text handed to espeak-ng.
Where espeak-ng reads the plain word or letter wrongly, the text is respelled
so that it says the right thing; FIXES lists every such respelling so that the
AUDIO.md table and the report can name them.
"""

LANGUAGES = ["en", "fr", "de", "es"]

# espeak-ng voice per language code.
VOICE = {"en": "en-us", "fr": "fr-fr", "de": "de", "es": "es"}

NUMBER_IDS = [str(n) for n in range(1, 11)]
LETTER_IDS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]

# Used when assets/games.json does not list the boards' items.
DEFAULT_COLOR_IDS = ["red", "orange", "yellow", "green", "blue", "purple", "pink",
                     "brown", "black", "white", "grey"]
DEFAULT_FRUIT_IDS = ["apple", "banana", "orange_fruit", "strawberry", "grapes", "pear",
                     "cherry", "watermelon", "pineapple", "lemon", "carrot", "broccoli",
                     "tomato", "corn", "potato", "cucumber", "peas", "pumpkin"]

NUMBERS = {
    "en": ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"],
    "fr": ["un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix"],
    "de": ["eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun", "zehn"],
    "es": ["uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez"],
}

# Letter names as a child learns them in each language.
LETTERS = {
    "en": {c: c for c in LETTER_IDS},
    "fr": {c: c for c in LETTER_IDS},
    "de": {c: c for c in LETTER_IDS},
    "es": dict({c: c for c in LETTER_IDS}, Y="i griega"),
}

COLORS = {
    "en": {"red": "red", "orange": "orange", "yellow": "yellow", "green": "green",
           "blue": "blue", "purple": "purple", "pink": "pink", "brown": "brown",
           "black": "black", "white": "white", "grey": "grey"},
    "fr": {"red": "rouge", "orange": "orange", "yellow": "jaune", "green": "vert",
           "blue": "bleu", "purple": "violet", "pink": "rose", "brown": "marron",
           "black": "noir", "white": "blanc", "grey": "gris"},
    "de": {"red": "rot", "yellow": "gelb", "green": "grün",
           "blue": "blau", "purple": "lila", "pink": "rosa", "brown": "braun",
           "black": "schwarz", "white": "weiß", "grey": "grau",
           "orange": "[[o:R'aNS@]]"},
    "es": {"red": "rojo", "orange": "naranja", "yellow": "amarillo", "green": "verde",
           "blue": "azul", "purple": "morado", "pink": "rosa", "brown": "marrón",
           "black": "negro", "white": "blanco", "grey": "gris"},
}

FRUITS = {
    "en": {"apple": "apple", "banana": "banana", "orange_fruit": "orange",
           "strawberry": "strawberry", "grapes": "grapes", "pear": "pear",
           "cherry": "cherry", "watermelon": "watermelon", "pineapple": "pineapple",
           "lemon": "lemon", "carrot": "carrot", "broccoli": "broccoli",
           "tomato": "tomato", "corn": "corn", "potato": "potato",
           "cucumber": "cucumber", "peas": "peas", "pumpkin": "pumpkin"},
    "fr": {"apple": "pomme", "banana": "banane", "orange_fruit": "orange",
           "strawberry": "fraise", "grapes": "raisin", "pear": "poire",
           "cherry": "cerise", "watermelon": "pastèque", "pineapple": "ananas",
           "lemon": "citron", "carrot": "carotte", "broccoli": "brocoli",
           "tomato": "tomate", "corn": "maïs", "potato": "pomme de terre",
           "cucumber": "concombre", "peas": "petits pois", "pumpkin": "citrouille"},
    "de": {"apple": "Apfel", "banana": "Banane", "orange_fruit": "[[o:R'aNS@]]",
           "strawberry": "Erdbeere", "grapes": "Trauben", "pear": "Birne",
           "cherry": "Kirsche", "watermelon": "Wassermelone", "pineapple": "Annanas",
           "lemon": "Zitrone", "carrot": "Karotte", "broccoli": "Brokkoli",
           "tomato": "Tomate", "corn": "Mais", "potato": "Kartoffel",
           "cucumber": "Gurke", "peas": "Erbsen", "pumpkin": "Kürbis"},
    "es": {"apple": "manzana", "banana": "plátano", "orange_fruit": "naranja",
           "strawberry": "fresa", "grapes": "uvas", "pear": "pera",
           "cherry": "cereza", "watermelon": "sandía", "pineapple": "piña",
           "lemon": "limón", "carrot": "zanahoria", "broccoli": "brócoli",
           "tomato": "tomate", "corn": "maíz", "potato": "patata",
           "cucumber": "pepino", "peas": "guisantes", "pumpkin": "calabaza"},
}

GROWN_UP = {
    "en": "Please ask a grown-up to help you!",
    "fr": "Demande à un adulte de t'aider, s'il te plaît !",
    "de": "Bitte frag einen Erwachsenen, dir zu helfen!",
    "es": "¡Pide a un adulto que te ayude, por favor!",
}

# Respellings above, with what espeak-ng said before: (language, clip, plain, fixed, why).
FIXES = [
    ("es", "Y", "Y", "i griega", "the bare letter is read as the word y (\"i\"), not the letter name"),
    ("de", "orange", "orange", "[[o:R'aNS@]]",
     "read as O-range with the stress on the first syllable; phonemes give o-RANSCH-e"),
    ("de", "orange_fruit", "Orange", "[[o:R'aNS@]]", "as for the colour"),
    ("de", "pineapple", "Ananas", "Annanas",
     "stressed on the second syllable (a-NA-nas); the double n moves it to the first"),
]
