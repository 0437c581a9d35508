! DATA of a character value longer than the element of a numeric whole-array
! component: the value covers as many elements as its length needs, blank
! padded, never past the array's end (the rule of DATA character values for
! numeric arrays; gfortran -fdec refuses these forms).
program data_character_components
  type t
    integer :: k(2)
    integer(2) :: h(3)
  end type
  type(t) :: q, p(2)
  integer :: guard
  character(len=8) :: c
  data q%h /'abcde'/
  data q%k /'ABCDEFGHIJKL'/, guard /11/
  data p(1)%k /'12345678'/
  write (c, '(2A4)') q%k
  print '(A, I3)', c, guard
  write (c, '(3A2)') q%h
  print '(A)', c(1:6)
  write (c, '(2A4)') p(1)%k
  print '(A)', c
end program
