! Array constructor items through vector subscripts whose extent is known
! at run time only: assumed-shape vector subscripts, and sections of the
! subscript array whose bounds an implied DO's variable gives.
program constructor_vector_subscripts
  implicit none
  integer :: a(5), iv(3), j, k
  character(len=6) :: w(5)
  a = (/ 10, 20, 30, 40, 50 /)
  iv = (/ 5, 1, 3 /)
  w = (/ 'abcdef', 'ghijkl', 'mnopqr', 'stuvwx', 'yz0123' /)
  print '(6i3)', (/ (a(iv(j:j)), j = 1, 3) /)
  print '(6i3)', (/ (a(iv(j:j + 1)), j = 1, 2), 7, 8 /)
  print '(3a)', (/ (w(iv(j:j)), j = 1, 3) /)
  print '(6a)', (/ ((w(iv(j:j))(k:k + 1), k = 2, 3), j = 1, 3) /)
  call shaped(a, w, iv, 2)
contains
  subroutine shaped(b, c, jv, m)
    integer, intent(in) :: b(5), jv(:), m
    integer :: k
    character(len=*), intent(in) :: c(:)
    print '(6i3)', (/ b(jv), 9 /)
    print '(6i3)', (/ b(jv(1:2)), 8, 9 /)
    print '(3a)', (/ c(jv) /)
    print '(4a)', (/ c(jv)(m:m + 1), 'xy' /)
    ! Substring bounds that are expressions, of the DO variable or not.
    print '(6a)', (/ c(jv)(m + 1:m + 2) /)
    print '(6a)', (/ (c(jv)(m + k:m + k + 1), k = 1, 2) /)
    print '(6a)', (/ (c(jv)(k + 1:k + 2), k = 1, 2) /)
  end subroutine
end program
