! The names in an interface body's bounds and lengths follow the rules of
! a specification expression: a local of the body that is no dummy (also
! one named only there, as the host's N is not seen), an INTENT(OUT)
! dummy, or a whole array as a bound is refused; constants, COMMON
! members, variables by USE and the dummies are accepted.
module body_bound_data
  integer :: k = 3
end module body_bound_data

program interface_body_bound_names
  integer :: a(3) = 1
  integer :: n = 3
  interface
    function ext(v, m) result(r)
      integer :: n
      integer, intent(in) :: v(n)
      integer :: r(maxval(v))
    end function
    subroutine host_name(v)
      integer :: v(n)
    end subroutine
    function text(s) result(r)
      integer :: k
      character(len=k) :: s
      character(len=len(s)) :: r
    end function
    subroutine out_bound(v, j)
      integer, intent(out) :: j
      integer :: v(2:j)
    end subroutine
    subroutine array_bound(v, w)
      integer :: w(2)
      integer :: v(w)
    end subroutine
    subroutine nested(f)
      interface
        subroutine f(z)
          integer :: i
          real :: z(i, 2)
        end subroutine
      end interface
    end subroutine
    subroutine accepted(v, u, m)
      use body_bound_data
      integer, parameter :: q = 2
      integer :: c, m
      common /blk/ c
      integer :: v(k, q, c), u(m:m + k)
    end subroutine
  end interface
  print *, size(ext(a, 3)), n, text('abc')
end program interface_body_bound_names
