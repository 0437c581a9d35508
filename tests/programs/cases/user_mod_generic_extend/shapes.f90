module um_shapes
  implicit none
  private
  public :: describe, total, ikinds
  integer, parameter :: i1 = selected_int_kind(2), i2 = selected_int_kind(4)
  integer, parameter :: i8 = selected_int_kind(18)
  integer, parameter :: ikinds(4) = (/ i1, i2, kind(0), i8 /)
  interface describe
     module procedure d0, d1, d2, d3
  end interface
  interface total
     module procedure t1, t2, t4, t8
  end interface
contains
  subroutine d0(x)
    real, intent(in) :: x
    print '(a,f8.2)', 'scalar', x
  end subroutine d0
  subroutine d1(x)
    real, intent(in) :: x(:)
    print '(a,i3,a,f8.2)', 'rank 1 n=', size(x), ' sum', sum(x)
  end subroutine d1
  subroutine d2(x)
    real, intent(in) :: x(:,:)
    print '(a,2i3,a,f8.2)', 'rank 2 shape', shape(x), ' sum', sum(x)
  end subroutine d2
  subroutine d3(x)
    real, intent(in) :: x(:,:,:)
    print '(a,3i3,a,f8.2)', 'rank 3 shape', shape(x), ' max', maxval(x)
  end subroutine d3
  function t1(k) result(s)
    integer(i1), intent(in) :: k(:)
    integer :: s
    s = sum(int(k))
    print '(a,i0)', 'kind 1 total ', s
  end function t1
  function t2(k) result(s)
    integer(i2), intent(in) :: k(:)
    integer :: s
    s = sum(int(k))
    print '(a,i0)', 'kind 2 total ', s
  end function t2
  function t4(k) result(s)
    integer, intent(in) :: k(:)
    integer :: s
    s = sum(k)
    print '(a,i0)', 'kind 4 total ', s
  end function t4
  function t8(k) result(s)
    integer(i8), intent(in) :: k(:)
    integer :: s
    s = int(sum(k) / 1000000000_i8)
    print '(a,i0)', 'kind 8 total/1e9 ', s
  end function t8
end module um_shapes
