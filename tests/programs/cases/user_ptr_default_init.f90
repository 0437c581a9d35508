module q3m
  implicit none
  type counter
    integer :: n = 100
    character(len=4) :: s = 'init'
    real :: r(3) = (/ 1.0, 2.0, 3.0 /)
  end type counter
  type wrap
    type(counter) :: c
    integer, pointer :: p => null()
    integer :: z
  end type wrap
contains
  recursive subroutine rec(depth)
    integer, intent(in) :: depth
    type(counter) :: local
    write(*,'(a,i2,i5,1x,a,f5.1)') 'rec', depth, local%n, local%s, local%r(2)
    local%n = depth
    local%s = 'used'
    local%r(2) = -1.0
    if (depth < 3) call rec(depth + 1)
    write(*,'(a,i2,i5,1x,a)') 'back', depth, local%n, local%s
  end subroutine rec
  subroutine nosave(first)
    logical, intent(in) :: first
    type(wrap) :: w
    integer, target :: t = 5
    if (.not. first) write(*,'(a,i5,l2)') 'nosave', w%c%n, associated(w%p)
    w%c%n = -7
    w%p => t
  end subroutine nosave
  subroutine reinit(x)
    type(counter), intent(out) :: x
    x%s = 'out '
  end subroutine reinit
  type(counter) function make(k)
    integer, intent(in) :: k
    make%n = make%n + k
  end function make
end module q3m
program user_ptr_default_init
  use q3m
  implicit none
  type(counter) :: a, arr(2)
  type(counter), allocatable :: dyn(:)
  type(wrap), pointer :: wp
  type(wrap) :: ws(2)
  call rec(1)
  call nosave(.true.)
  call nosave(.false.)
  a%n = 1; a%s = 'abcd'; a%r = 0.0
  call reinit(a)
  write(*,'(i5,1x,a,3f5.1)') a
  arr(2)%n = 9
  call reinit(arr(2))
  write(*,'(2(i5,1x,a,3f5.1))') arr
  a = make(5)
  write(*,'(i5,1x,a,3f5.1)') a
  allocate(dyn(3))
  write(*,'(3(i5,1x,a))') dyn(1)%n, dyn(1)%s, a%n, a%s, dyn(3)%n, dyn(3)%s
  allocate(wp)
  write(*,'(i5,1x,a,l2)') wp%c%n, wp%c%s, associated(wp%p)
  ws(1)%z = 3
  write(*,'(2i5,2l2)') ws%c%n, associated(ws(1)%p), associated(ws(2)%p)
  deallocate(dyn, wp)
end program user_ptr_default_init
