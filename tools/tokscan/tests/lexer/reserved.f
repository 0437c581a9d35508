      CALLF(X)
      END
