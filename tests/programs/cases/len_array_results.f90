! LEN of array-valued character expressions: ADJUSTL and ADJUSTR of arrays
! and sections, array concatenations, sections, and TRIM and REPEAT of
! scalars; for declared and assumed lengths.
program len_array_results
  implicit none
  character(len=5) :: c(3)
  character(len=7) :: d
  c = (/ '  ab ', 'cd   ', ' e   ' /)
  d = 'xy     '
  print '(4i4)', len(adjustl(c)), len(adjustr(c(2:3))), len(trim(d)), len(c(1)(2:4))
  print '(4i4)', len(trim(c(2))), len(repeat(d, 2)), size(adjustl(c)), len(c(2:3))
  print '(3i4)', len(c // 'zz'), len(adjustl(c(1))), len(adjustl(c // d) // c)
  call assumed(c, 2)
contains
  subroutine assumed(e, k)
    character(len=*), intent(in) :: e(:)
    integer, intent(in) :: k
    print '(4i4)', len(adjustr(e)), len(e(1:k)), len(e // e), len(adjustl(e(k:)) // 'q')
  end subroutine
end program
