C     Extension names that are never passed as actual arguments (JFIX,
C     INT2, ISHA, CARG, VAL and the others of that list) get 2243.
      EXTERNAL S
      INTRINSIC JFIX, INT2, ISHA, CARG, VAL
      CALL S(JFIX)
      CALL S(INT2)
      CALL S(ISHA)
      CALL S(CARG)
      CALL S(VAL)
      END
