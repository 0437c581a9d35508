C     A fixed-form main program with a continued statement.
      PROGRAM FIXED
      INTEGER N
      N = 12
      PRINT *, 'N IS',
     &         N
      END
