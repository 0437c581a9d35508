      (Y)
      1 = X
      END
