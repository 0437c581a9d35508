! Arrays of derived type in unformatted transfers: whole arrays, sections,
! vector-subscripted sections, assumed-shape and ALLOCATABLE arrays,
! implied DOs, direct-access records; elements written one at a time read
! back as an array and the other way round.
program unformatted_derived_arrays
  implicit none
  type inner
    character(len=2) :: code
    integer(2) :: n
  end type
  type rec
    integer :: id
    character(len=8) :: name
    real :: v(2)
    type(inner) :: sub
  end type
  type(rec) :: a(4), b(4)
  type(rec), allocatable :: c(:)
  integer :: i, iv(2), length, whole
  do i = 1, 4
    a(i)%id = i
    write (a(i)%name, '(a,i1)') 'nm', i
    a(i)%v = (/ real(i), -real(i) /)
    write (a(i)%sub%code, '(i2.2)') 10 * i
    a(i)%sub%n = int(100 + i, 2)
  end do
  iv = (/ 4, 2 /)
  open (10, file='unformatted_derived_arrays.bin', form='unformatted', status='replace')
  write (10) a
  write (10) a(3:1:-2), 99
  write (10) a(iv)
  write (10) (a(i), i = 1, 4, 3)
  write (10) a(2), a(3)
  call put(10, a(2:4))
  rewind (10)
  read (10) b
  call show(b)
  b = rec(0, '', 0.0, inner('', 0_2))
  read (10) b(1:2), i
  call show(b(1:2))
  print '(i3)', i
  read (10) b(iv)
  call show(b)
  read (10) (b(i), i = 2, 3)
  call show(b(2:3))
  allocate (c(2))
  read (10) c
  call show(c)
  call get(10, c)
  call show(c)
  close (10, status='delete')
  inquire (iolength=length) a(1)
  inquire (iolength=whole) a
  print '(l2)', whole == 4 * length
  open (11, file='unformatted_derived_arrays.dir', form='unformatted', access='direct', recl=2 * length, &
        status='replace')
  write (11, rec=2) a(1:2)
  write (11, rec=1) a(3:4)
  read (11, rec=2) b(3:4)
  read (11, rec=1) b(1:2)
  call show(b)
  close (11, status='delete')
contains
  subroutine put(u, x)
    integer, intent(in) :: u
    type(rec), intent(in) :: x(:)
    write (u) x
  end subroutine put
  subroutine get(u, x)
    integer, intent(in) :: u
    type(rec), intent(out) :: x(:)
    read (u) x(size(x):1:-1)
  end subroutine get
  subroutine show(x)
    type(rec), intent(in) :: x(:)
    integer :: k
    do k = 1, size(x)
      write (*, '(i3,1x,a,2f5.1,1x,a,i4)', advance='no') x(k)%id, x(k)%name, x(k)%v, x(k)%sub%code, x(k)%sub%n
    end do
    print *
  end subroutine show
end program unformatted_derived_arrays
