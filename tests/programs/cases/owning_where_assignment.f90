! Masked assignments of a type with allocatable components: WHERE
! statements and constructs (ELSEWHERE, nested) on whole arrays, sections
! and vector-subscripted targets; masked-off elements keep their own
! components, masked ones own copies of the value's. (gfortran 12 copies
! these components shallow under a mask: the output is its output for
! fixed-size components instead.)
module cells
  implicit none
  type cell
    integer, allocatable :: v(:)
    integer :: k
  end type cell
contains
  subroutine fill(x, base)
    type(cell), intent(inout) :: x(:)
    integer, intent(in) :: base
    integer :: i
    do i = 1, size(x)
      if (allocated(x(i)%v)) deallocate(x(i)%v)
      allocate(x(i)%v(i))
      x(i)%v = base + i
      x(i)%k = base + i
    end do
  end subroutine fill
  subroutine show(label, x)
    character(len=*), intent(in) :: label
    type(cell), intent(in) :: x(:)
    integer :: i
    write (*, '(a)', advance='no') label
    do i = 1, size(x)
      write (*, '(1x,i0,":",i0,"/",i0)', advance='no') x(i)%k, size(x(i)%v), sum(x(i)%v)
    end do
    write (*, '(a)') ''
  end subroutine show
end module cells

program owning_where_assignment
  use cells
  implicit none
  type(cell) :: z(4), w(4)
  logical :: m(4)
  integer :: key(4)
  call fill(w, 10)
  call fill(z, 0)
  m = (/ .true., .false., .true., .false. /)
  where (m) z = w
  w(1)%v = -1
  call show('statement', z)
  call fill(z, 0)
  key = (/ 1, 2, 3, 4 /)
  where (key > 1)
    z(1:4) = z(4:1:-1)
  elsewhere
    z = w
  end where
  call show('construct', z)
  call fill(z, 0)
  where (key(1:3) /= 2) z(2:4) = z(1:3)
  call show('overlap', z)
  call fill(z, 0)
  where (key > 1)
    where (key < 4) z = w
  elsewhere
    z = z(4)
  end where
  call show('nested', z)
  z(4)%v = 0
  call show('after', z)
  call fill(z, 0)
  key = (/ 4, 1, 2, 3 /)
  where (key(1:2) > 1) z(key(1:2)) = w(2:3)
  call show('vector', z)
  where (key(1:0) > 1) z(1:0) = w(1:0)
  call show('empty', z)
end program owning_where_assignment
