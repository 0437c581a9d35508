module dim
  implicit none
  type cfg
    integer :: n = 5
    real :: w(3) = (/ 1.0, 2.0, 3.0 /)
    character(len=4) :: tag = 'def'
    integer, pointer :: p => null()
  end type cfg
  type wrap
    type(cfg) :: c
    integer :: extra = -1
  end type wrap
contains
  subroutine reset(x)
    type(cfg), intent(out) :: x
    x%tag = 'rst'
  end subroutine reset
  subroutine reset_all(xs)
    type(wrap), intent(out) :: xs(:)
    xs(1)%extra = 99
  end subroutine reset_all
  function fresh(k) result(r)
    integer, intent(in) :: k
    type(cfg) :: r
    r%n = r%n + k
  end function fresh
  recursive integer function depth(k) result(s)
    integer, intent(in) :: k
    type(cfg) :: local
    s = local%n
    local%n = 1000
    if (k > 0) s = s + depth(k - 1)
  end function depth
  subroutine autos(m)
    integer, intent(in) :: m
    type(wrap) :: a(m)
    write(*,'(a,i3,2f5.1,1x,a,i4,l2)') 'auto', sum(a%c%n), a(m)%c%w(2:3), a(1)%c%tag, sum(a%extra), associated(a(m)%c%p)
  end subroutine autos
end module dim
program di
  use dim
  implicit none
  type(cfg) :: a, b(2)
  type(wrap) :: ws(3)
  type(cfg), pointer :: pc
  type(wrap), allocatable :: aw(:)
  integer, target :: t = 7
  a%n = 1; a%w = 0.0; a%tag = 'mod'; a%p => t
  call reset(a)
  write(*,'(i3,3f5.1,1x,a,l2)') a%n, a%w, a%tag, associated(a%p)
  ws%extra = 5
  ws(2)%c%n = 42
  call reset_all(ws)
  write(*,'(3i4,3i4)') ws%extra, ws%c%n
  b = fresh(10)
  write(*,'(2i4,1x,a)') b%n, b(2)%tag
  write(*,'(i6)') depth(3)
  call autos(4)
  allocate(pc)
  write(*,'(i3,f5.1,1x,a)') pc%n, pc%w(3), pc%tag
  allocate(aw(2))
  write(*,'(2i4,i4)') aw%c%n, aw(2)%extra
  b = (/ cfg(1, 0.5, 'x', null()), cfg(2, (/ 1.0, 2.0, 3.0 /), 'def', null()) /)
  write(*,'(2i3,4f5.1,1x,a,"|",a)') b%n, b(1)%w(1), b(2)%w, b(1)%tag, b(2)%tag
end program di
