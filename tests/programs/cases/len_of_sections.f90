! LEN of CHARACTER array sections: of constant and variable subscripts,
! empty ones, substrings of sections, an allocatable array's section and
! sections of an assumed-shape, assumed-length dummy.
program len_of_sections
  implicit none
  character(len=5) :: c(4)
  character(len=3), allocatable :: d(:)
  integer :: i, j
  i = 2
  j = 4
  c = 'abcde'
  print *, len(c(2:3)), len(c(1:4:2)), len(c(i:j)), len(c(j:i))
  print *, len(c(2:3)(2:4)), len(c(i:j)(i:j)), len(c(:)(3:2))
  allocate(d(2))
  print *, len(d(1:2)), len(d(2:1))
  call s(c(2:3), 3)
contains
  subroutine s(e, k)
    character(len=*), intent(in) :: e(:)
    integer, intent(in) :: k
    print *, len(e(1:k:2)), len(e(1:1)(2:k))
  end subroutine s
end program len_of_sections
