module mm_io
  implicit none
  type coo
    integer :: nr = 0, nc = 0, nnz = 0
    integer, allocatable :: i(:), j(:)
    real(8), allocatable :: v(:)
  end type
contains
  subroutine mm_write(u, a, comment)
    integer, intent(in) :: u
    type(coo), intent(in) :: a
    character(len=*), intent(in) :: comment
    integer :: k
    write(u, '(a)') '%%MatrixMarket matrix coordinate real general'
    write(u, '(a,a)') '% ', comment
    write(u, '(a)') '%'
    write(u, *) a%nr, a%nc, a%nnz
    do k = 1, a%nnz
      write(u, '(i5,1x,i5,1x,es23.15e3)') a%i(k), a%j(k), a%v(k)
    end do
  end subroutine
  subroutine mm_read(u, a, ncomments)
    integer, intent(in) :: u
    type(coo), intent(out) :: a
    integer, intent(out) :: ncomments
    character(len=80) :: line
    integer :: k, ios
    read(u, '(a)') line
    if (line(1:14) /= '%%MatrixMarket') stop 'not a matrix market file'
    ncomments = 0
    do
      read(u, '(a)', iostat=ios) line
      if (ios /= 0) stop 'no size line'
      if (line(1:1) /= '%') exit
      ncomments = ncomments + 1
    end do
    backspace(u)
    read(u, *) a%nr, a%nc, a%nnz
    allocate(a%i(a%nnz), a%j(a%nnz), a%v(a%nnz))
    do k = 1, a%nnz
      read(u, *) a%i(k), a%j(k), a%v(k)
    end do
  end subroutine
  function matvec(a, x) result(y)
    type(coo), intent(in) :: a
    real(8), intent(in) :: x(:)
    real(8) :: y(a%nr)
    integer :: k
    y = 0
    do k = 1, a%nnz
      y(a%i(k)) = y(a%i(k)) + a%v(k) * x(a%j(k))
    end do
  end function
end module

program matrix_market
  use mm_io
  implicit none
  type(coo) :: a, b
  integer :: u, k, nc, n, ios, cnt
  real(8) :: x(5), y1(5), y2(5)
  character(len=40) :: word
  n = 5
  a%nr = n; a%nc = n; a%nnz = 3*n - 2
  allocate(a%i(a%nnz), a%j(a%nnz), a%v(a%nnz))
  k = 0
  do u = 1, n
    k = k + 1; a%i(k) = u; a%j(k) = u; a%v(k) = 4.0d0 + u/3.0d0
    if (u > 1) then
      k = k + 1; a%i(k) = u; a%j(k) = u-1; a%v(k) = -1.0d0/u
    end if
    if (u < n) then
      k = k + 1; a%i(k) = u; a%j(k) = u+1; a%v(k) = -1.0d0 - 1.0d-9*u
    end if
  end do
  open(newunit_dummy(), status='scratch', form='formatted', action='readwrite')
  u = 21
  open(u, status='scratch', form='formatted')
  call mm_write(u, a, 'tridiagonal test matrix')
  rewind(u)
  call mm_read(u, b, nc)
  write(*,'(a,3i4,a,i0)') 'read back', b%nr, b%nc, b%nnz, ' comments ', nc
  write(*,'(a,l2)') 'exact values', all(a%v == b%v)
  write(*,'(a,l2)') 'same pattern', all(a%i == b%i) .and. all(a%j == b%j)
  x = (/ (1.0d0/k, k = 1, 5) /)
  y1 = matvec(a, x); y2 = matvec(b, x)
  write(*,'(5f12.7)') y2
  write(*,'(a,es10.2)') 'max diff', maxval(abs(y1 - y2))
  ! count words of the header with list-directed reads after backspace
  rewind(u)
  read(u, '(a)') word
  backspace(u)
  read(u, *) word
  write(*,'(a,a)') 'first word: ', trim(word)
  cnt = 0
  do
    read(u, '(a)', iostat=ios) word
    if (ios /= 0) exit
    cnt = cnt + 1
  end do
  write(*,'(a,i0,a,l2)') 'records after header ', cnt, ' eof ', ios < 0
  backspace(u)
  backspace(u)
  read(u, *) k, nc, x(1)
  write(*,'(2i4,es24.15e3)') k, nc, x(1)
  close(u)
contains
  integer function newunit_dummy()
    newunit_dummy = 22
  end function
end program
