! Internal procedures reaching their host's dummies and locals when the
! host's frame is aligned: direct calls, a sibling's call, a recursive host
! and an internal procedure passed as an actual argument.
module apply_m
contains
  integer function apply(f, x)
    interface
      integer function f(i)
        integer, intent(in) :: i
      end function
    end interface
    integer, intent(in) :: x
    apply = f(x)
  end function
end module

program aligned_stack_host_frame
  use apply_m
  integer :: a(4) = (/ 1, 2, 3, 4 /)
  real(8) :: d
  integer, external :: fact
  integer :: k
  k = 5
  call s(k, a, "abc")
  print *, k
  print *, a
  k = fact(5)
  print *, k
  call pass(7, 3)
  d = 2.5d0
  call dbl(d, 3)
  print *, d
end program

subroutine s(n, v, c)
  integer :: n, v(4)
  character(*) :: c
  integer :: loc
  loc = 100
  call inner()
  call sibling()
  print *, n, loc
contains
  subroutine inner()
    print *, n, v(2), len(c), c, loc
    v(3) = v(3) + n
    loc = loc + 1
  end subroutine
  subroutine sibling()
    call inner()
    n = n + 1
  end subroutine
end subroutine

recursive integer function fact(n) result(r)
  integer :: n, here
  here = n * 10
  if (n <= 1) then
    r = 1
  else
    r = n * fact(n - 1)
  end if
  call show()
contains
  subroutine show()
    print *, n, here, r
  end subroutine
end function

subroutine pass(base, k)
  use apply_m
  integer :: base, k, scale
  scale = 1000
  print *, apply(add, k), apply(add, k + 1)
contains
  integer function add(i)
    integer, intent(in) :: i
    add = base + i + scale
  end function
end subroutine

subroutine dbl(x, m)
  real(8) :: x
  integer :: m
  real(8) :: w(3)
  w = 0
  call twice()
  print *, w
contains
  subroutine twice()
    integer :: j
    do j = 1, m
      w(j) = x * j
    end do
    x = x * 2
  end subroutine
end subroutine
