      END DX
      END IX
      END PROGRAMX(1)
      END
