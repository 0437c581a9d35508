! IMPLICIT NONE in an interface body holds for the body's dummies, its
! function result and a nested body's dummies: each one left without a type
! is refused. A body without IMPLICIT NONE types by the default rules, not
! by its host's IMPLICIT NONE; an EXTERNAL dummy without a type is a
! subroutine and is accepted.
program interface_body_implicit_none
  implicit none
  interface
    subroutine dummy_untyped(y, k)
      implicit none
      real :: y
    end subroutine
    function result_untyped(x)
      implicit none
      real :: x
    end function
    function named_result(x) result(r)
      implicit none
      real :: x
    end function
    subroutine nested(f)
      implicit none
      interface
        subroutine f(z, m)
          implicit none
          real :: z
        end subroutine
      end interface
    end subroutine
    function default_rules(x, i)
    end function
    subroutine accepted(n, y, g)
      implicit none
      integer :: n
      real :: y(n)
      external g
    end subroutine
  end interface
end program interface_body_implicit_none
