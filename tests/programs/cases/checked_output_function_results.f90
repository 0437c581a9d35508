! Under the run-time checks an output list is transferred one item at a
! time, its function references evaluated ahead: results of run-time
! length stay valid until the last item is written.
program checked_output_function_results
  implicit none
  integer :: k
  k = 3
  print *, '<' // rep(k), len('<' // rep(k)), rep(k - 1) // '>'
  print *, trim(rep(k)) // '|', k, '[' // rep(1) // ']'
contains
  function rep(n)
    integer, intent(in) :: n
    character(len=n) :: rep
    rep = repeat(achar(64 + n), n)
  end function
end program
