C     Fixed form: ENDSELCT and END DP end the innermost open construct.
      PROGRAM MISSPELT_CONSTRUCT_END_FIXED
      INTEGER I, S
      S = 0
      DO I = 1, 3
        SELECT CASE (I)
        CASE (2)
          S = S + 10
        CASE DEFAULT
          S = S + 1
        ENDSELCT
      END DP
      DO 10 I = 1, 2
        IF (I .EQ. 2) THEN
          S = S + 100
        ENDFI
   10 CONTINUE
      PRINT *, S
      END
