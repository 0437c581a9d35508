module um_facade
  use um_store, only: table, put, lookup => get, inserts_done, maxn, apply, scale_by
  implicit none
  private
  ! pass on some of what was used, under the local names
  public :: table, put, lookup, maxn, apply
  public :: load, report, halve, count_calls
  interface count_calls
     module procedure inserts_done
  end interface
  interface report
     module procedure report_all, report_one
  end interface
contains
  subroutine load(t, names, values)
    type(table), intent(inout) :: t
    character(len=*), intent(in) :: names(:)
    real, intent(in) :: values(:)
    integer :: i
    do i = 1, size(names)
       call put(t, names(i), values(i))
    end do
    call apply(t, scale_by)
  end subroutine load
  subroutine report_all(t)
    type(table), intent(in) :: t
    integer :: i
    do i = 1, t%n
       print '(a6,f9.2)', t%keys(i), lookup(t, i)
    end do
  end subroutine report_all
  subroutine report_one(t, k)
    type(table), intent(in) :: t
    character(len=*), intent(in) :: k
    print '(a,a,a,f9.2)', 'value of ', k, ': ', lookup(t, k)
  end subroutine report_one
  real function halve(x)
    real, intent(in) :: x
    halve = x / 2
  end function halve
end module um_facade
