! COMPLEX functions with POINTER and ALLOCATABLE array results: whole,
! in expressions, as actual arguments, as constructor items, reduced.
module m
contains
  function waves(i) result(r)
    integer, intent(in) :: i
    complex, allocatable :: r(:)
    allocate(r(i))
    r = cmplx(real(i), -real(i))
    r(i) = (0.5, 0.25)
  end function
  function tide(i) result(r)
    integer, intent(in) :: i
    complex(8), pointer :: r(:)
    allocate(r(i))
    r = cmplx(real(i, 8), 2.0_8, 8)
  end function
  subroutine show(z)
    complex, intent(in) :: z(:)
    print '(i0, 10(1x, 2f6.2))', size(z), z
  end subroutine
end module
program complex_descriptor_results
  use m
  complex :: z(2), y(6)
  complex(8) :: d(3)
  integer :: i
  z = waves(2)
  print '(4f6.2)', z
  z = waves(2) * 2.0 + z
  print '(4f6.2)', z
  call show(waves(3))
  y = (/ (waves(i), i = 1, 2), (9.0, 9.0), waves(2) /)
  print "(12f6.2)", y
  d = tide(3)
  print '(6f6.2)', d
  print '(2f6.2)', sum(waves(3)), sum(tide(2))
  print '(4f6.2)', (/ (tide(i), i = 1, 2) /) + 1
end program
