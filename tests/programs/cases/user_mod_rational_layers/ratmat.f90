module um_ratmat
  use um_ratbase
  implicit none
  private
  public :: trace, rsum, sort_rats, show
  interface trace
     module procedure trace_rat, trace_int
  end interface
  interface rsum
     module procedure rsum1, rsum2
  end interface
contains
  function trace_rat(a) result(t)
    type(rational), intent(in) :: a(:,:)
    type(rational) :: t
    integer :: i
    t = 0
    do i = 1, min(size(a,1), size(a,2))
       t = t + a(i,i)
    end do
  end function trace_rat
  integer function trace_int(a)
    integer, intent(in) :: a(:,:)
    integer :: i
    trace_int = 0
    do i = 1, min(size(a,1), size(a,2))
       trace_int = trace_int + a(i,i)
    end do
  end function trace_int
  function rsum1(a) result(t)
    type(rational), intent(in) :: a(:)
    type(rational) :: t
    integer :: i
    t = 0
    do i = 1, size(a)
       t = t + a(i)
    end do
  end function rsum1
  function rsum2(a) result(t)
    type(rational), intent(in) :: a(:,:)
    type(rational) :: t
    integer :: j
    t = 0
    do j = 1, size(a,2)
       t = t + rsum1(a(:,j))
    end do
  end function rsum2
  subroutine sort_rats(a)
    type(rational), intent(inout) :: a(:)
    type(rational) :: t
    integer :: i, j
    do i = 2, size(a)
       t = a(i)
       j = i - 1
       do while (j >= 1)
          if (.not. (t < a(j))) exit
          a(j+1) = a(j)
          j = j - 1
       end do
       a(j+1) = t
    end do
  end subroutine sort_rats
  subroutine show(label, a)
    character(len=*), intent(in) :: label
    type(rational), intent(in) :: a(:)
    integer :: i
    write (*, '(a,":")', advance='no') label
    do i = 1, size(a)
       write (*, '(1x,a)', advance='no') trim(rstr(a(i)))
    end do
    write (*, *)
  end subroutine show
end module um_ratmat
