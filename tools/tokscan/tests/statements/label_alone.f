   10
      X = 1
      END
