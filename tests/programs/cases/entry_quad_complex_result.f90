! An ENTRY whose COMPLEX(16) result shares storage with a function result
! of another type: its value is copied to the caller's storage at its exit.
complex(8) function zf(x)
  real(8) :: x
  complex(16) :: qf
  integer(8) :: kf
  zf = cmplx(x, -x, 8)
  return
  entry qf(x)
  qf = cmplx(x / 4, 3 * x, 16)
  return
  entry kf(x)
  kf = int(x, 8) * 1000000000_8
end function zf

program entry_quad_complex_result
  interface
    complex(8) function zf(x)
      real(8) :: x
    end function
    complex(16) function qf(x)
      real(8) :: x
    end function
    integer(8) function kf(x)
      real(8) :: x
    end function
  end interface
  complex(16) :: q
  q = qf(2.0_8)
  write (*, '(2f8.3)') q
  write (*, '(2f8.3)') zf(1.5_8)
  write (*, '(i0)') kf(7.0_8)
  write (*, '(2f8.3)') qf(-8.0_8) + q
end program
