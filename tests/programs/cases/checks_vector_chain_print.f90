! Run-time checks (-Hsu) of component chains through vector subscripts in
! output lists: the elements the vectors select are checked, not others
! (no subscript 0, no undefined element outside them); a vector element
! out of range gives 320 and the run goes on.
program checks_vector_chain_print
  implicit none
  type grid
    integer :: n
    real :: u(4, 2)
  end type grid
  type(grid) :: g, t(3)
  integer :: cols(2) = (/ 3, 1 /), two(2) = (/ 2, 1 /), bad(2) = (/ 2, 5 /), i, k
  g%n = 0
  g%u = reshape((/ (real(i), i = 1, 8) /), (/ 4, 2 /))
  do k = 1, 3
    t(k)%n = 100 * k
    t(k)%u = real(k)
  end do
  print *, g%u(cols, 1), g%u(2, two)
  print *, t(cols)%n, t(cols(1))%u(cols, two(1))
  print *, g%u(bad, 1)
  print *, 'end'
end program checks_vector_chain_print
