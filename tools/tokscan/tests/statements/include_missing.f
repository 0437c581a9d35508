      INCLUDE 'missing.inc'
      X = 1
      END
