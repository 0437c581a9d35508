! Internal files that are elements (and substrings of elements) of
! assumed-shape, POINTER and ALLOCATABLE CHARACTER arrays, next to whole
! arrays and sections of them.
program internal_file_array_elements
  implicit none
  character(len=2) :: two(3,2)
  character(len=6), target :: t(3)
  character(len=6), pointer :: p(:)
  character(len=5), allocatable :: a(:)
  integer :: i, k
  call matrix(two)
  print '(6a)', two
  call vector(t)
  print '(3(a,"|"))', t
  p => t
  write (p(2), '(a,i2)') 'p', 7
  write (p(3)(4:6), '(i3)') -5
  read (p(1), '(i3)') k
  print '(3(a,"|"),i4)', t, k
  allocate (a(2))
  do i = 1, 2
    write (a(i), '(i5.3)') 10 * i
  end do
  read (a(2)(3:5), '(i3)') k
  print '(2(a,"|"),i4)', a, k
  write (p, '(i6)') 1, 2, 3
  print '(3(a,"|"))', t
contains
  subroutine matrix(m)
    character(len=*) :: m(:,:)
    integer :: i, j
    do j = 1, size(m, 2)
      do i = 1, size(m, 1)
        write (m(i,j), '(2i1)') i, j
      end do
    end do
  end subroutine matrix
  subroutine vector(v)
    character(len=*) :: v(:)
    integer :: i, n
    do i = 1, size(v)
      write (v(i), '(i3)') i * 11
    end do
    read (v(2), '(i3)') n
    write (v(3)(4:), '(i3)') n + 1
    write (v(2:3), '(i6)') n, n * 2
    read (v(2:3), '(i6)') i, n
    write (v(1)(5:6), '(i2)') i + n
  end subroutine vector
end program internal_file_array_elements
