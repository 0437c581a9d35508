! The variable of ASSIGN and of an assigned GO TO must be a variable: a
! procedure, namelist group, type or statement function name is reported.
subroutine roles(q)
  external ext
  namelist /grp/ q
  type pair
    integer :: a
  end type
  integer :: k
  sf(i) = i + 1
  assign 10 to ext
  assign 10 to pair
  assign 10 to k
  go to grp
  go to sf, (10)
10 continue
  go to k
end subroutine
