! An INTRINSIC statement in a contained procedure makes the name the
! intrinsic there, hiding the host's or module's procedure of that name.
module intrinsic_hides_m
  implicit none
contains
  real function sqrt(x)
    real, intent(in) :: x
    sqrt = -1.0
  end function
  real function root(x)
    real, intent(in) :: x
    intrinsic sqrt
    root = sqrt(x)
  end function
  real function fake_root(x)
    real, intent(in) :: x
    fake_root = sqrt(x)
  end function
end module

program intrinsic_hides_host_procedure
  use intrinsic_hides_m
  implicit none
  integer :: k
  print '(4f6.1)', root(16.0), fake_root(16.0), total((/ 1, 2, 3 /)), real(sum((/ 1, 2, 3 /)))
  k = 0
  call set_bits(k)
  print '(i4)', k
  call mvbits(7, 0, 2, k, 0)
  print '(i4)', k
contains
  integer function sum(a)
    integer, intent(in) :: a(:)
    sum = -size(a)
  end function
  real function total(a)
    integer, intent(in) :: a(:)
    intrinsic sum
    total = sum(a)
  end function
  subroutine mvbits(from, frompos, len, to, topos)
    integer, intent(in) :: from, frompos, len, topos
    integer, intent(inout) :: to
    to = -99
  end subroutine
  subroutine set_bits(k)
    integer, intent(inout) :: k
    intrinsic mvbits
    call mvbits(7, 0, 2, k, 4)
  end subroutine
end program
