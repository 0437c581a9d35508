! A module with a type of default-initialized components: scalars,
! a CHARACTER component and a POINTER initialized to NULL().
module shapes
  type counter
    integer :: hits = 0
    real :: scale = 1.5
    character(len=4) :: tag = 'none'
    type(counter), pointer :: next => null()
  end type
  type(counter), save :: shared
end module
