C     Hollerith formats that fit their statements, one padded by the
C     fixed-form line.
      I = 5
      PRINT 7H(1X,I2), I
      PRINT 12H(1X,2HAB,I3), I
      WRITE (6, 8H(1X,I4) ) I + 1
      END
