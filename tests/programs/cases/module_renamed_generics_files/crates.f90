! Re-exports under new names and takes the function of another module as an
! actual argument.
module s3
  use s2, only: crate => box, put, reset, pa, grow, cnt, rv, grp
  use s1, only: put, twice, cell
  implicit none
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
  subroutine shrink
    print '(a,l1,i3)', 'assoc ', associated(pa), size(pa)
    deallocate(pa)
  end subroutine
end module
