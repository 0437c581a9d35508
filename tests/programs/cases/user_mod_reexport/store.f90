module um_store
  implicit none
  private
  integer, parameter, public :: maxn = 8
  type, public :: table
     integer :: n = 0
     character(len=6) :: keys(maxn)
     real :: vals(maxn)
  end type table
  integer :: inserts = 0
  public :: put, get, inserts_done, apply, scale_by
  interface get
     module procedure get_key, get_index
  end interface
contains
  subroutine put(t, k, v)
    type(table), intent(inout) :: t
    character(len=*), intent(in) :: k
    real, intent(in) :: v
    integer :: i
    inserts = inserts + 1
    do i = 1, t%n
       if (t%keys(i) == k) then
          t%vals(i) = v
          return
       end if
    end do
    if (t%n == maxn) return
    t%n = t%n + 1
    t%keys(t%n) = k
    t%vals(t%n) = v
  end subroutine put
  real function get_key(t, k)
    type(table), intent(in) :: t
    character(len=*), intent(in) :: k
    integer :: i
    get_key = -1
    do i = 1, t%n
       if (t%keys(i) == k) get_key = t%vals(i)
    end do
  end function get_key
  real function get_index(t, i)
    type(table), intent(in) :: t
    integer, intent(in) :: i
    get_index = t%vals(i)
  end function get_index
  integer function inserts_done()
    inserts_done = inserts
  end function inserts_done
  subroutine apply(t, f)
    type(table), intent(inout) :: t
    interface
       real function f(x)
         real, intent(in) :: x
       end function f
    end interface
    integer :: i
    t%vals(1:t%n) = (/ (f(t%vals(i)), i = 1, t%n) /)
  end subroutine apply
  real function scale_by(x)
    real, intent(in) :: x
    scale_by = 10*x
  end function scale_by
end module um_store
