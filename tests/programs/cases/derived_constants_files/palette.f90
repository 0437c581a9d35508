! Derived-type constants of a module compiled in a file of its own.
module palette
  type colour
    character(len=5) :: name
    integer :: rgb(3)
    complex :: tint
  end type
  type swatch
    type(colour) :: main
    real, pointer :: weight
    logical :: glossy
  end type
  type(colour), parameter :: red = colour('red', (/ 255, 0, 0 /), (0.5, 0.0))
  type(swatch), parameter :: sample = swatch(colour('teal', (/ 0, 128, 128 /), (0.0, 1.0)), null(), .true.)
end module
