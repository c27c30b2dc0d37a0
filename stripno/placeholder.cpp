// stripno placeholder
