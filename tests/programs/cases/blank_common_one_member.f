C     Blank COMMON with one member is shared by the units that name it.
      PROGRAM BCOM1
      COMMON I
      I = 5
      CALL S
      PRINT '(I4)', I
      CALL T
      END
      SUBROUTINE S
      COMMON K
      PRINT '(I4)', K
      K = 7
      END
      SUBROUTINE T
      COMMON // J
      PRINT '(I4)', J
      END
